#pragma once

#include <jni.h>

#include <string>
#include <string_view>

// Texts across the native interface. The game's texts are UTF-8; Java's are UTF-16. The
// interface's "UTF" functions speak modified UTF-8 instead, which writes a character beyond the
// basic plane as two three-byte surrogate halves and ends a text at its first NUL byte: the
// game's UTF-8 passed through them would be refused or garbled (emoji, rarer CJK characters) or
// cut short (a "\0" in the string table). Texts therefore cross as UTF-16, converted here.
class JavaText {
public:
    JavaText() = delete;

    // Malformed UTF-8, surrogate code points and values beyond U+10FFFF become U+FFFD.
    static std::u16string toUtf16(const std::string& utf8);
    // Unpaired surrogates become U+FFFD.
    static std::string toUtf8(std::u16string_view utf16);

    // A new local reference to a Java string holding the text, or null when the VM could not make
    // one (its exception is then pending).
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // The text of a Java string; false, with `utf8` emptied, for a null reference.
    static bool read(JNIEnv* env, jstring text, std::string& utf8);
};
