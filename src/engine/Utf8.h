#pragma once

#include <string>

namespace engine {

// UTF-8 to code points and back. Malformed bytes decode to U+FFFD each, so no input is refused.
class Utf8 {
public:
    static std::u32string decode(const std::string& text);
    static std::string encode(const std::u32string& codepoints);
    static std::string encode(char32_t codepoint);
};

}  // namespace engine
