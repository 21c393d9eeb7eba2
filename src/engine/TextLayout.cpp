#include "engine/TextLayout.h"

#include "engine/TextRenderer.h"
#include "engine/Utf8.h"

namespace engine {

namespace {
// Chinese and Japanese text has no spaces, so a line may break before any of its characters.
// Korean puts spaces between its words and is wrapped at them like Latin text: its syllables
// (U+AC00..U+D7AF) and letters (U+3130..U+318F) do not stand alone.
bool standsAlone(char32_t cp) {
    if (cp >= 0x3130 && cp <= 0x318F) return false;
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Line-breaking rules of Japanese (and Chinese) text: marks that close a phrase and the small kana
// never begin a line, so they stay with the character before them; opening brackets never end a
// line, so they stay with the character after them.
bool mayNotBeginLine(char32_t cp) {
    static const std::u32string marks =
        U"、。，．・：；？！ー～）］｝」』】〕〉》ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ,.:;!?)]}";
    return marks.find(cp) != std::u32string::npos;
}
bool mayNotEndLine(char32_t cp) {
    static const std::u32string marks = U"（［｛「『【〔〈《([{";
    return marks.find(cp) != std::u32string::npos;
}

// Marks after which a word too long for any line may break (links, paths, compounds).
bool breaksAfter(char32_t cp) {
    return cp == U'/' || cp == U'-' || cp == U'_' || cp == U'.' || cp == U'?' || cp == U'&' || cp == U'=' ||
           cp == U'\\';
}

struct Word {
    std::u32string text;
    bool spaceBefore = false;
};

std::vector<Word> splitWords(const std::u32string& line) {
    std::vector<Word> words;
    bool space = false;
    Word current;
    auto flush = [&] {
        if (!current.text.empty()) words.push_back(current);
        current = Word{};
    };
    // The last word ends in an opening bracket that the next character must follow on its line.
    auto afterOpening = [&] { return !space && !words.empty() && mayNotEndLine(words.back().text.back()); };
    for (char32_t cp : line) {
        if (cp == U' ' || cp == U'\t') {
            flush();
            space = true;
            continue;
        }
        if (!space && mayNotBeginLine(cp) && !current.text.empty()) {
            current.text.push_back(cp);
        } else if (!space && mayNotBeginLine(cp) && !words.empty()) {
            words.back().text.push_back(cp);  // right after a character that stands alone
        } else if (standsAlone(cp)) {
            flush();
            if (afterOpening()) {
                words.back().text.push_back(cp);
            } else {
                words.push_back(Word{std::u32string(1, cp), space});
            }
        } else {
            if (current.text.empty()) {
                if (afterOpening()) {
                    current = words.back();
                    words.pop_back();
                } else {
                    current.spaceBefore = space;
                }
            }
            current.text.push_back(cp);
        }
        space = false;
    }
    flush();
    return words;
}
}  // namespace

std::vector<std::string> TextLayout::wrapLines(TextRenderer& renderer, const std::string& fontName,
                                               float fontSize, const std::string& text, float maxWidth) {
    std::vector<std::string> lines;
    const std::u32string all = Utf8::decode(text);
    size_t start = 0;
    while (true) {
        size_t end = all.find(U'\n', start);
        std::u32string paragraph = all.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
        if (maxWidth <= 0.0f) {
            lines.push_back(Utf8::encode(paragraph));
        } else {
            auto fits = [&](const std::u32string& s) {
                return renderer.measureWidth(fontName, fontSize, Utf8::encode(s)) <= maxWidth;
            };
            std::u32string line;
            bool any = false;
            for (const Word& word : splitWords(paragraph)) {
                std::u32string candidate = line;
                if (!candidate.empty() && word.spaceBefore) candidate += U' ';
                candidate += word.text;
                if (fits(candidate)) {
                    line = std::move(candidate);
                    continue;
                }
                if (!line.empty()) {
                    lines.push_back(Utf8::encode(line));
                    any = true;
                    line.clear();
                }
                if (fits(word.text)) {
                    line = word.text;
                    continue;
                }
                // A word wider than the whole line (a long link, say) has to break inside: after
                // its last slash, hyphen or similar mark that still fits, else between characters.
                std::u32string rest = word.text;
                while (!fits(rest)) {
                    size_t fitting = 1;
                    while (fitting < rest.size() && fits(rest.substr(0, fitting + 1))) ++fitting;
                    if (fitting >= rest.size()) break;
                    size_t cut = fitting;
                    for (size_t i = fitting; i > 1; --i) {
                        if (breaksAfter(rest[i - 1])) {
                            cut = i;
                            break;
                        }
                    }
                    lines.push_back(Utf8::encode(rest.substr(0, cut)));
                    any = true;
                    rest.erase(0, cut);
                }
                line = std::move(rest);
            }
            if (!line.empty() || !any) lines.push_back(Utf8::encode(line));
        }
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace engine
