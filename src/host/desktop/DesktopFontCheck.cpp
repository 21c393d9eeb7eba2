/*
 * Joins all values of a language's string table into one text, asks FontResolver which characters
 * the game's font and the language's fallbacks leave uncovered, and words the answer as one
 * message.
 */
#include "host/desktop/DesktopFontCheck.h"

#include <vector>

#include "app/MyGame.h"
#include "app/StringTable.h"
#include "engine/Utf8.h"
#include "engine/sdl/FontResolver.h"

std::string DesktopFontCheck::problem(const std::string& resDir, const std::string& language) {
    std::vector<StringTable::Entry> entries;
    // A table that cannot be read leaves nothing to check and gives the same empty result as full
    // coverage.
    if (!StringTable::read(resDir + "/" + StringTable::fileNameFor(language), entries)) return {};
    std::u32string text;
    for (const auto& [name, value] : entries) text += engine::Utf8::decode(value);

    std::vector<engine::FontResolver::FontFile> faces{engine::FontResolver::resolve(MyGame::getFontName())};
    for (const auto& face : engine::FontResolver::fallbacks(language)) faces.push_back(face);
    const std::u32string missing = engine::FontResolver::uncovered(text, faces);
    if (missing.empty()) return {};
    std::string examples;
    // With seven characters missing, the message counts seven but shows the first five, separated
    // by spaces.
    for (size_t i = 0; i < missing.size() && i < 5; ++i) examples += (i > 0 ? " " : "") + engine::Utf8::encode(missing[i]);
    const std::string name = language == "ko" ? "Korean" : language == "ja" ? "Japanese" : language == "en" ? "English" : language;
    return "no installed font covers the " + name + " texts (" + std::to_string(missing.size()) +
           " characters missing, such as " + examples + "); scripts/install-deps.sh installs fonts that do";
}
