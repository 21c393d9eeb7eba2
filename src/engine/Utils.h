#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Vec2.h"

// Text, file and geometry helpers shared by every part of the game. A class of static functions
// only; none of them keeps state. Functions marked "in place" change their argument and return it,
// so that calls can be chained.
class Utils {
public:
    Utils() = delete;

    // ---- Text and files ----

    // The whole file followed by one NUL byte, in a buffer the caller releases with delete[]; null
    // when the file cannot be read. Relative names are looked up among the assets, absolute ones
    // are opened directly (through engine::FileSystem::current()).
    static char* getFileText(const std::string& name);
    // True when the operating system has status information for the path (directories count).
    static bool isFileExist(const char* path);
    // printf-style formatting into a string of any length. An encoding error that persists gives
    // the empty string rather than a cut text.
    static std::string string_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // In place: drops the double quotes before the first and after the last other character.
    static std::string& trimQuote(std::string& s);
    // In place: turns the eight control escapes (\0 \a \b \f \n \r \t \v) into their characters;
    // any other backslash pair vanishes; a backslash at the very end stays.
    static std::string& unescape(std::string& s);
    // In place: writes control characters, quotes, the question mark and the backslash as escapes.
    static std::string& escape(std::string& s);
    // In place: replaces every occurrence of `from`, searching on after each inserted text.
    static void ReplaceString(std::string& s, const char* from, const char* to);
    // Digits grouped by three with commas ("1,000,001"); 0 or less gives "0".
    static std::string getCommaStr(int n);
    // A string-table text with its one "%d" filled: only the first "%d" is replaced and "%%"
    // becomes "%"; anything else shows as written, so a table text can never make formatting
    // read arguments that are not there.
    static std::string fillNumber(const std::string& text, int value);
    // The same for one "%s", filled with a text.
    static std::string fillText(const std::string& text, const std::string& value);
    // The pieces between the delimiters, empty pieces included; always at least one piece.
    static std::vector<std::string> getVecFromDelimStr(const std::string& text, const std::string& delim);
    // In place: white space (isspace) removed at the start, the end, or both.
    static std::string& ltrim(std::string& s);
    static std::string& rtrim(std::string& s);
    static std::string& trim(std::string& s);
    // Wall-clock milliseconds, kept to 32 bits: only differences of two close readings mean
    // anything, and they stay right across a wrap when taken in 32-bit arithmetic.
    static int32_t getCurrentTimeMillis();
    // "ko" or "ja" when the platform language is Korean or Japanese, else "en". The argument is
    // not consulted.
    static std::string getLocaleString(const char* fallback);

    // ---- Geometry (design units, y up) ----

    // Fills the band of width + 1 units around the segment, ends cut square.
    static void drawSolidLine(engine::Vec2 from, engine::Vec2 to, float width, engine::Color4F color);
    // Even-odd point-in-polygon test (containsInPoly1).
    static bool containsInPoly(const engine::Vec2* vertices, int count, engine::Vec2 p);
    // Is p within the band of the given width around a-b? With `diagnostic` the band is drawn in
    // blue instead and the answer is false.
    static bool containsInLine(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p, float width, bool diagnostic);
    // Is p inside the rectangle grown by margin / 2 on every side?
    static bool containsInRect(engine::Rect rect, engine::Vec2 p, int margin);
};

// Even-odd crossing test in integer arithmetic (coordinates truncated toward zero).
bool containsInPoly1(const engine::Vec2* vertices, int count, engine::Vec2 p);
// Test for a convex polygon with clockwise vertices: on or to the right of every edge.
bool containsInPoly2(const engine::Vec2* vertices, int count, engine::Vec2 p);
