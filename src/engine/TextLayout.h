#pragma once

#include <string>
#include <vector>

namespace engine {

class TextRenderer;

// Breaks a text into lines: at every line break, and, with a positive maximum width, wherever the
// next word would not fit. Words are separated by spaces; CJK characters stand as words of their
// own (such text has no spaces), while Korean words are kept whole like Latin ones; a word breaks
// only when it is wider than the whole line, then after a slash, hyphen or similar mark where one
// fits, else between characters. Closing marks and small kana never begin a
// line and opening brackets never end one.
class TextLayout {
public:
    static std::vector<std::string> wrapLines(TextRenderer& renderer, const std::string& fontName,
                                              float fontSize, const std::string& text, float maxWidth);
};

}  // namespace engine
