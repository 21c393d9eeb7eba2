/*
 * Collects stateless helpers for text, files, time, language and geometry. File reading, the clock
 * and drawing go through whichever FileSystem, Clock and Renderer is current at the call. The band
 * and rectangle tests build four corners and hand them to containsInPoly, which leads to the
 * integer crossing test containsInPoly1; containsInPoly2 is a separate floating-point test that
 * depends on the vertex order. The two fill functions share one scanner and avoid printf, while
 * string_format wraps it.
 */
#include "engine/Utils.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "engine/Locale.h"
#include "engine/Renderer.h"

namespace {

// A formatting error that doubling cannot cure (an unencodable character, say) would otherwise
// grow the buffer without end; past this capacity the formatter gives up with an empty text.
constexpr size_t MAX_FORMAT_CAPACITY_ON_ERROR = 1u << 20;

// The cast is needed because isspace is undefined for negative values, which bytes from 0x80 up
// become where char is signed.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The value truncated toward zero to a 32-bit integer, clamped at the ends of the range (and 0
// for NaN), so that no conversion is undefined.
int64_t truncateToInt(float v) {
    // NaN is tested first because it would fail both comparisons below and reach the cast.
    if (std::isnan(v)) return 0;
    // As a float this constant rounds to 2147483648, so the test catches exactly the values too
    // large for the cast.
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

// ---- Text and files ----

char* Utils::getFileText(const std::string& name) {
    const auto content = engine::FileSystem::current().readWholeFile(name);
    if (!content) return nullptr;
    // An empty file gives a buffer holding just the NUL, which sets it apart from the null of a
    // failed read. NUL bytes inside the file are copied too, so a caller using strlen sees the
    // text only up to the first.
    auto* buffer = new char[content->size() + 1];
    std::memcpy(buffer, content->data(), content->size());
    buffer[content->size()] = '\0';
    return buffer;
}

bool Utils::isFileExist(const char* path) {
    if (path == nullptr) return false;
    struct stat info {};
    // Asks the operating system directly and not FileSystem, so a relative path is resolved
    // against the working directory, not among the assets.
    return ::stat(path, &info) == 0;
}

std::string Utils::string_format(const char* format, ...) {
    if (format == nullptr) return {};
    size_t capacity = 100;
    std::string buffer;
    while (true) {
        buffer.resize(capacity);
        va_list args;
        // Restarted on each attempt because vsnprintf uses up the argument list.
        va_start(args, format);
        const int n = std::vsnprintf(buffer.data(), capacity, format, args);
        va_end(args);
        if (n < 0) {
            // Doubling from 100 passes the limit at 1,638,400, so that size is still tried once
            // before giving up.
            if (capacity >= MAX_FORMAT_CAPACITY_ON_ERROR) return {};
            capacity *= 2;
        } else if (static_cast<size_t>(n) >= capacity) {
            // The returned length leaves out the NUL: a text of 100 characters does not fit in 100
            // bytes and is formatted again with 101.
            capacity = static_cast<size_t>(n) + 1;
        } else {
            // Cuts off the NUL and the unused rest of the buffer.
            buffer.resize(static_cast<size_t>(n));
            return buffer;
        }
    }
}

std::string& Utils::trimQuote(std::string& s) {
    // A text of nothing but quotes is returned unchanged. Past that check some other character
    // exists, so the search from the end succeeds. Quotes between other characters stay: "a"b"
    // becomes a"b.
    const size_t first = s.find_first_not_of('"');
    if (first == std::string::npos) return s;  // empty, or quotes only
    s.erase(0, first);
    const size_t last = s.find_last_not_of('"');
    s.erase(last + 1);
    return s;
}

std::string& Utils::unescape(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A backslash in last place has no partner, so it is copied like an ordinary character.
        if (c != '\\' || i + 1 == s.size()) {
            out += c;
            continue;
        }
        // The increment consumes the second character of the pair, so it is not read again as text
        // or as the start of another escape.
        switch (s[++i]) {
            case '0': out += '\0'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'v': out += '\v'; break;
            default: break;  // any other pair vanishes
        }
    }
    s = std::move(out);
    return s;
}

// Only the control characters make the round trip through unescape; the pairs written for quotes,
// the question mark and the backslash are dropped there.
std::string& Utils::escape(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        // Zero marks a character that needs no escape. It cannot clash with NUL, whose code is the
        // digit '0'.
        char code = 0;
        switch (c) {
            case '\0': code = '0'; break;
            case '\a': code = 'a'; break;
            case '\b': code = 'b'; break;
            case '\t': code = 't'; break;
            case '\n': code = 'n'; break;
            case '\v': code = 'v'; break;
            case '\f': code = 'f'; break;
            case '\r': code = 'r'; break;
            case '"': code = '"'; break;
            case '\'': code = '\''; break;
            case '?': code = '?'; break;
            case '\\': code = '\\'; break;
            default: break;
        }
        if (code != 0) {
            out += '\\';
            out += code;
        } else {
            out += c;
        }
    }
    s = std::move(out);
    return s;
}

void Utils::ReplaceString(std::string& s, const char* from, const char* to) {
    // An empty search text would match at every position and the loop below would not end.
    if (from == nullptr || *from == '\0') return;
    // A null replacement deletes the matches.
    const std::string replacement = to == nullptr ? std::string() : std::string(to);
    const size_t fromLength = std::strlen(from);
    size_t at = s.find(from);
    while (at != std::string::npos) {
        s.replace(at, fromLength, replacement);
        // Continuing behind the inserted text keeps the loop finite when the replacement contains
        // the search text: "a" to "aa" turns "aba" into "aabaa".
        at = s.find(from, at + replacement.size());
    }
}

std::string Utils::getCommaStr(int n) {
    if (n <= 0) return "0";
    const std::string digits = std::to_string(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // index 1 (six left) and index 4 (three left). The test on i prevents a leading comma in
        // 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::vector<std::string> Utils::getVecFromDelimStr(const std::string& text, const std::string& delim) {
    std::vector<std::string> pieces;
    // An empty delimiter would be found again at the same place forever, so the text is returned
    // as a single piece.
    if (delim.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    size_t at = text.find(delim);
    while (at != std::string::npos) {
        pieces.push_back(text.substr(start, at - start));
        start = at + delim.size();
        at = text.find(delim, start);
    }
    // The rest after the last delimiter is added even when empty: "a,b," gives "a", "b" and "".
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string& Utils::ltrim(std::string& s) {
    size_t first = 0;
    while (first < s.size() && isSpace(s[first])) ++first;
    s.erase(0, first);
    return s;
}

std::string& Utils::rtrim(std::string& s) {
    size_t end = s.size();
    while (end > 0 && isSpace(s[end - 1])) --end;
    // For a text of white space only, end reaches 0 and everything is erased; with nothing to
    // trim, end equals the size and the call removes nothing.
    s.erase(end);
    return s;
}

std::string& Utils::trim(std::string& s) { return ltrim(rtrim(s)); }

int32_t Utils::getCurrentTimeMillis() {
    const int64_t micros = engine::Clock::current().nowMicros();
    const int64_t seconds = micros / 1'000'000;
    const int64_t rest = micros % 1'000'000;
    // Taken as unsigned so that dropping the high bits is well defined. The 32-bit result repeats
    // after 2^32 ms, about 49.7 days.
    const uint64_t millis = static_cast<uint64_t>(seconds * 1000 + rest / 1000);
    // The low 32 bits, read as a signed value (a modular conversion since C++20).
    return static_cast<int32_t>(static_cast<uint32_t>(millis));
}

std::string Utils::getLocaleString(const char* /*fallback*/) {
    const std::string code = engine::Locale::languageCode();
    // The codes are compared exactly, so any other spelling falls through to "en".
    if (code == "ko") return "ko";
    if (code == "ja") return "ja";
    return "en";
}

// ---- Geometry ----

void Utils::drawSolidLine(engine::Vec2 from, engine::Vec2 to, float width, engine::Color4F color) {
    const float half = width * 0.5f + 0.5f;
    // The direction turned a quarter to the left. Adding the offset gives one long side and
    // subtracting it the other; the corners are listed around the outline so that its edges do not
    // cross.
    const engine::Vec2 normal = engine::Vec2(-(to.y - from.y), to.x - from.x).normalized();
    const engine::Vec2 offset = normal * half;
    const engine::Vec2 vertices[4] = {from + offset, to + offset, to - offset, from - offset};
    engine::Renderer::current().drawSolidPolygon(vertices, 4, color);
}

bool Utils::containsInPoly(const engine::Vec2* vertices, int count, engine::Vec2 p) {
    return containsInPoly1(vertices, count, p);
}

bool Utils::containsInLine(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p, float width, bool diagnostic) {
    // Half the width plus half a unit, as in drawSolidLine: width 4 gives 2.5.
    const float h = width * 0.5f + 0.5f;
    // With a on the left, the slanted cases below reduce to rising and falling.
    if (a.x > b.x) std::swap(a, b);
    engine::Vec2 quad[4];
    // A segment without length becomes a square around the point, with sides of 2h.
    if (a.x == b.x && a.y == b.y) {
        quad[0] = {a.x - h, a.y + h};
        quad[1] = {b.x + h, b.y + h};
        quad[2] = {b.x + h, b.y - h};
        quad[3] = {a.x - h, a.y - h};
    } else if (a.x == b.x && a.y < b.y) {
        quad[0] = {b.x - h, b.y + h};
        quad[1] = {b.x + h, b.y + h};
        quad[2] = {a.x + h, a.y - h};
        quad[3] = {a.x - h, a.y - h};
    } else if (a.x == b.x) {
        quad[0] = {a.x - h, a.y + h};
        quad[1] = {a.x + h, a.y + h};
        quad[2] = {b.x + h, b.y - h};
        quad[3] = {b.x - h, b.y - h};
    } else if (a.y < b.y) {  // rising
        // The corners move by h along both axes, up-left and down-right, and not along the true
        // normal, so the thickness varies with the slope: at 45 degrees each side lies about 1.41
        // h from the segment.
        quad[0] = {a.x - h, a.y + h};
        quad[1] = {b.x - h, b.y + h};
        quad[2] = {b.x + h, b.y - h};
        quad[3] = {a.x + h, a.y - h};
    } else if (a.y > b.y) {  // falling
        // Mirrors the rising case, with the corners moved up-right and down-left.
        quad[0] = {a.x + h, a.y + h};
        quad[1] = {b.x + h, b.y + h};
        quad[2] = {b.x - h, b.y - h};
        quad[3] = {a.x - h, a.y - h};
    } else {  // horizontal: the band stops exactly at the ends
        quad[0] = {a.x, a.y + h};
        quad[1] = {b.x, b.y + h};
        quad[2] = {b.x, b.y - h};
        quad[3] = {a.x, a.y - h};
    }
    if (diagnostic) {
        engine::Renderer::current().drawSolidPolygon(quad, 4, engine::Color4F{0.0f, 0.0f, 1.0f, 1.0f});
        return false;
    }
    return containsInPoly(quad, 4, p);
}

bool Utils::containsInRect(engine::Rect rect, engine::Vec2 p, int margin) {
    // Integer division drops the odd half: a margin of 5 grows each side by 2.
    const float d = static_cast<float>(margin / 2);
    const engine::Vec2 quad[4] = {
        {rect.getMinX() - d, rect.getMaxY() + d},
        {rect.getMaxX() + d, rect.getMaxY() + d},
        {rect.getMaxX() + d, rect.getMinY() - d},
        {rect.getMinX() - d, rect.getMinY() - d},
    };
    return containsInPoly(quad, 4, p);
}

// Counts the edges directly above p; an odd count means inside. For p = (5, 5) in the square from
// (0, 0) to (10, 10), the top edge gives -50 < 0 and counts, the bottom edge gives 50 < 0 and does
// not. In that square, points on the bottom and right edges test as inside, those on the top and
// left edges as outside.
bool containsInPoly1(const engine::Vec2* vertices, int count, engine::Vec2 p) {
    if (vertices == nullptr || count < 3) return false;
    bool inside = false;
    engine::Vec2 prev = vertices[count - 1];
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 cur = vertices[i];
        // True when the edge's ends lie on different sides of p.x. Treating equality as one fixed
        // side makes a vertex shared by two edges count consistently, and vertical edges are
        // skipped.
        if ((prev.x >= p.x) != (cur.x >= p.x)) {
            // Ordering the ends by x keeps the x difference from being negative, so multiplying by
            // it does not turn the comparison round.
            const engine::Vec2 left = prev.x < cur.x ? prev : cur;
            const engine::Vec2 right = prev.x < cur.x ? cur : prev;
            // y values are truncated before the subtraction, x differences after it; the
            // products are taken in 64 bits so that no coordinate can overflow them.
            const int64_t lhs = (truncateToInt(p.y) - truncateToInt(left.y)) * truncateToInt(right.x - left.x);
            const int64_t rhs = (truncateToInt(right.y) - truncateToInt(left.y)) * truncateToInt(p.x - left.x);
            if (lhs < rhs) inside = !inside;
        }
        prev = cur;
    }
    return inside;
}

bool containsInPoly2(const engine::Vec2* vertices, int count, engine::Vec2 p) {
    if (vertices == nullptr || count < 3) return false;
    for (int i = 0; i < count; ++i) {
        const engine::Vec2& vi = vertices[i];
        const engine::Vec2& vj = vertices[(i + 1) % count];
        // Positive when p lies left of the edge from vi to vj. For (0, 0) to (0, 10) it is -10 *
        // p.x, so x = 5 passes, x = -1 fails and x = 0, on the edge, passes. With
        // counter-clockwise vertices the signs flip and interior points are refused.
        const float t = (vi.y - vj.y) * p.x + (vj.x - vi.x) * p.y + vi.x * vj.y - vj.x * vi.y;
        if (t > 0.0f) return false;
    }
    return true;
}

namespace {

// The text with its first "%<conversion>" replaced by the value and "%%" made "%".
std::string fillOne(const std::string& text, char conversion, const std::string& value) {
    std::string out;
    bool replaced = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            // Tested before the conversion, so "%%d" comes out as "%d" without being filled.
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (text[i + 1] == conversion && !replaced) {
                // The value goes straight to the output and is not scanned, so percent signs
                // inside it survive.
                out += value;
                replaced = true;
                ++i;
                continue;
            }
        }
        // Also takes a lone '%' at the end, other conversions and repeats of the one already
        // filled.
        out += text[i];
    }
    return out;
}

}  // namespace

std::string Utils::fillNumber(const std::string& text, int value) { return fillOne(text, 'd', std::to_string(value)); }

std::string Utils::fillText(const std::string& text, const std::string& value) { return fillOne(text, 's', value); }
