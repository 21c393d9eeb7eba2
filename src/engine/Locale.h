#pragma once

#include <string>

namespace engine {

// The platform language as a two-letter lower-case code ("ko", "ja", "en", "de", ...). Until a
// host sets it (the desktop host does from --lang), it comes from the environment.
class Locale {
public:
    Locale() = delete;

    static std::string languageCode();
    // Sets the code the game sees; an empty code goes back to the environment's.
    static void setLanguageCode(const std::string& code);
    // The code the environment names: the first non-empty of LC_ALL, LC_MESSAGES and LANG, its
    // first two letters in lower case; "en" when none is set or it names the C or POSIX locale.
    static std::string fromEnvironment();
    // The language part of a locale name in lower case: "ko_KR.UTF-8" and "KO" give "ko"; a name
    // that does not start with a letter gives an empty text.
    static std::string languageOfLocaleName(const std::string& name);
};

}  // namespace engine
