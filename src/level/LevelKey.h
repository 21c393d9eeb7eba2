#pragma once

#include <cstddef>
#include <string_view>

// The 16-byte key of the level cipher. It is a setting: the build's default (VORDA_DEFAULT_LEVEL_KEY,
// 32 hex digits) unless the environment variable VORDA_LEVEL_KEY holds exactly 32 hex digits. The
// key is read and converted once, on first use, and kept for the rest of the process. A malformed
// override is refused with one line on standard error (the value is not shown, since it may be a
// secret) and the default stays in use.
class LevelKey {
public:
    static constexpr size_t SIZE = 16;
    static constexpr const char* ENVIRONMENT_VARIABLE = "VORDA_LEVEL_KEY";

    // The key bytes, set up on the first call.
    static const unsigned char* bytes();

    // Whether the text is exactly 32 hexadecimal digits (either case).
    static constexpr bool isValidHexKey(std::string_view text) {
        if (text.size() != 2 * SIZE) return false;
        for (char c : text) {
            const bool digit = c >= '0' && c <= '9';
            const bool lower = c >= 'a' && c <= 'f';
            const bool upper = c >= 'A' && c <= 'F';
            if (!digit && !lower && !upper) return false;
        }
        return true;
    }

    // Forgets the key, so that the next use reads the environment again. For tests.
    static void resetForTesting();

private:
    static unsigned char sKey[SIZE];
    static bool sReady;
};
