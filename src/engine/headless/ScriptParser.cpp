/*
 * Cuts a script line into words and checks those words that must be numbers. parseLine leaves the
 * arguments as text; parseNumber and parseCount convert one at a time. All three write to out only
 * when they return true.
 */
#include "engine/headless/ScriptParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

bool ScriptParser::parseLine(const std::string& text, int lineNumber, ScriptCommand& out) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && blank(text[i])) ++i;
        // The '#' counts only where a word starts: "a#b #c" gives the single word a#b.
        if (i >= text.size() || text[i] == '#') break;
        const size_t start = i;
        while (i < text.size() && !blank(text[i])) ++i;
        words.push_back(text.substr(start, i - start));
    }
    if (words.empty()) return false;
    out.name = words[0];
    out.args.assign(words.begin() + 1, words.end());
    out.line = lineNumber;
    return true;
}

bool ScriptParser::parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    // strtod reports overflow, as for 1e999, through errno and does not clear it, so an old error
    // would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    // Only plain decimals: no hexadecimal, no "inf" or "nan" spellings.
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    }
    out = value;
    return true;
}

bool ScriptParser::parseCount(const std::string& text, int max, int& out) {
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so the loop cannot overflow.
    // Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > max) return false;
    out = value;
    return true;
}

}  // namespace engine
