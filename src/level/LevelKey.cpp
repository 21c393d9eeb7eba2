/*
 * Converts the configured hexadecimal text into key bytes on first use and returns the same static
 * buffer from then on.
 */
#include "level/LevelKey.h"

#include <cstdio>
#include <cstdlib>

#include "level/CryptoMan.h"

#ifndef VORDA_DEFAULT_LEVEL_KEY
#define VORDA_DEFAULT_LEVEL_KEY "96b6aac62ebc0c30428c81b94b34347e"
#endif

// A malformed default stops the build, so bytes() can convert it without checking it again.
static_assert(LevelKey::isValidHexKey(VORDA_DEFAULT_LEVEL_KEY),
              "VORDA_DEFAULT_LEVEL_KEY must be exactly 32 hexadecimal digits");

unsigned char LevelKey::sKey[LevelKey::SIZE] = {};
bool LevelKey::sReady = false;

const unsigned char* LevelKey::bytes() {
    if (!sReady) {
        const char* hex = VORDA_DEFAULT_LEVEL_KEY;
        if (const char* override = std::getenv(ENVIRONMENT_VARIABLE); override != nullptr) {
            if (isValidHexKey(override)) {
                hex = override;
            } else {
                std::fprintf(stderr,
                             "vorda: %s ignored: it must be exactly 32 hexadecimal digits; "
                             "using the built-in level key\n",
                             ENVIRONMENT_VARIABLE);
            }
        }
        // Two digits make one byte, so 32 digits fill the 16 bytes of sKey exactly.
        CryptoMan::hex2byte(hex, static_cast<int>(2 * SIZE), sKey);
        sReady = true;
    }
    return sKey;
}

// The buffer itself stays, so pointers handed out earlier see the new bytes after the next bytes()
// call.
void LevelKey::resetForTesting() { sReady = false; }
