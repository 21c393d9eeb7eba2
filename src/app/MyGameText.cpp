#include <memory>

#include <rapidxml/rapidxml.hpp>

#include "app/MyGame.h"
#include "engine/FileSystem.h"
#include "engine/ImageMenuItem.h"
#include "engine/Utils.h"
#include "util/XmlNesting.h"

std::string MyGame::getCurrLangString() { return Utils::getLocaleString("en"); }

std::string MyGame::getResString(const std::string& key, const std::string& defaultValue) {
    std::string result = defaultValue;

    std::string fileName = Utils::string_format("[%s]%s", getCurrLangString().c_str(), "strings.xml");
    if (!engine::FileSystem::current().isFileExist(fileName)) fileName = "strings.xml";
    std::unique_ptr<char[]> text(Utils::getFileText(fileName));
    if (!text) return result;

    // The table is read and parsed on every call: lookups are rare (dialogs and help texts), and
    // a table that changes on disk is picked up at once. A table that does not parse, or nests
    // deeper than the parser may safely recurse, is treated like a missing one.
    if (XmlNesting::isTooDeep(text.get())) return result;
    rapidxml::xml_document<> document;
    try {
        document.parse<0>(text.get());
    } catch (const rapidxml::parse_error&) {
        return result;
    }
    const rapidxml::xml_node<>* resources = document.first_node("resources");
    if (resources == nullptr) return result;
    for (const rapidxml::xml_node<>* entry = resources->first_node("string"); entry != nullptr;
         entry = entry->next_sibling("string")) {
        // Only the first attribute counts: an entry that names something else first is skipped.
        const rapidxml::xml_attribute<>* first = entry->first_attribute();
        if (first == nullptr || std::string(first->name(), first->name_size()) != "name") continue;
        if (std::string(first->value(), first->value_size()) != key) continue;
        result.assign(entry->value(), entry->value_size());
        Utils::unescape(Utils::trimQuote(result));
        break;
    }
    return result;
}

std::string MyGame::getSprFileName(const std::string& name) {
    const std::string plain = Utils::string_format("%s.png", name.c_str());
    const std::string language = getCurrLangString();
    if (language == "en") return plain;
    const std::string localized = Utils::string_format("[%s]%s.png", language.c_str(), name.c_str());
    return engine::FileSystem::current().isFileExist(localized) ? localized : plain;
}

std::shared_ptr<engine::ImageMenuItem> MyGame::makeMenuItem(const std::string& name,
                                                            std::function<void(engine::MenuItem*)> handler,
                                                            int tag) {
    auto item = engine::ImageMenuItem::create(getSprFileName(name), getSprFileName(name + "_clicked"),
                                              getSprFileName(name + "_disabled"), std::move(handler));
    if (item) item->setTag(tag);
    return item;
}
