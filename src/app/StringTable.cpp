/*
 * Reads a whole string table into name and text pairs, and names the table file that belongs to a
 * language.
 */
#include "app/StringTable.h"

#include <rapidxml/rapidxml.hpp>

#include "util/BoundedFile.h"
#include "engine/Utils.h"

bool StringTable::read(const std::string& path, std::vector<Entry>& entries) {
    // Cleared first, so a failed read leaves no entries of an earlier table.
    entries.clear();
    BoundedFile::Result read = BoundedFile::read(path, BoundedFile::MAX_STRING_TABLE_BYTES);
    if (!read.ok()) return false;
    std::string& text = read.content;
    rapidxml::xml_document<> document;
    try {
        // The parser works inside this buffer and its nodes point into it, so the text must
        // outlive the document.
        document.parse<0>(text.data());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    const rapidxml::xml_node<>* resources = document.first_node("resources");
    if (resources == nullptr) return false;
    for (const rapidxml::xml_node<>* entry = resources->first_node("string"); entry != nullptr;
         entry = entry->next_sibling("string")) {
        const rapidxml::xml_attribute<>* name = entry->first_attribute("name");
        // Nameless entries are skipped; repeated names are all kept, in file order.
        if (name == nullptr) continue;
        // A copy, because trimming and unescaping change the string in place.
        std::string value(entry->value(), entry->value_size());
        Utils::unescape(Utils::trimQuote(value));
        entries.emplace_back(std::string(name->value(), name->value_size()), value);
    }
    return true;
}

std::string StringTable::fileNameFor(const std::string& language) {
    if (language == "ko" || language == "ja") return "[" + language + "]strings.xml";
    return "strings.xml";
}
