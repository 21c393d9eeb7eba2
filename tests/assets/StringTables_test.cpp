// The three string tables: they parse as the game parses them, carry every key the game looks up,
// and each text takes exactly the printf arguments its caller passes.

#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "AssetManifest.h"
#include "engine/Utils.h"

namespace fs = std::filesystem;

namespace {

const char* const TABLES[] = {"strings.xml", "[ko]strings.xml", "[ja]strings.xml"};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3
                            : (lead >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Backslash pairs the game does not know: it drops each together with its backslash, so the text
// would silently lose characters (an apostrophe written \' disappears, for instance).
std::vector<std::string> droppedEscapes(const std::string& raw) {
    static const std::string known = "0abfnrtv";
    std::vector<std::string> dropped;
    for (size_t i = 0; i + 1 < raw.size(); ++i) {
        if (raw[i] != '\\') continue;
        if (known.find(raw[i + 1]) == std::string::npos) dropped.push_back(std::string("\\") + raw[i + 1]);
        ++i;
    }
    return dropped;
}

// The value as the game shows it: surrounding quotes trimmed, escapes resolved.
std::string decodeValue(std::string value) {
    Utils::trimQuote(value);
    Utils::unescape(value);
    return value;
}

// The conversions of a printf format, in order ('d', 's', ...); "%%" is no conversion. A text
// shown as it is must have none, and must not hold "%%" either, which it would show doubled.
struct FormatScan {
    std::string conversions;
    bool literalPercent = false;  // "%%"
};

FormatScan scanFormat(const std::string& text) {
    FormatScan scan;
    static const std::string flags = "-+ #0'", lengths = "hlLqjzt",
                             kinds = "diouxXeEfFgGaAcspnCS";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t k = i + 1;
        if (k < text.size() && text[k] == '%') {
            scan.literalPercent = true;
            i = k;
            continue;
        }
        while (k < text.size() && flags.find(text[k]) != std::string::npos) ++k;
        while (k < text.size() && (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '*')) ++k;
        if (k < text.size() && text[k] == '.') {
            ++k;
            while (k < text.size() && (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '*')) ++k;
        }
        while (k < text.size() && lengths.find(text[k]) != std::string::npos) ++k;
        if (k < text.size() && kinds.find(text[k]) != std::string::npos) {
            scan.conversions += text[k];
            i = k;
        }
    }
    return scan;
}

struct Table {
    std::map<std::string, std::string> values;  // key -> decoded text, first entry wins
    std::vector<std::string> problems;
};

// Parses a table the way the game does: rapidxml with its default flags, the first element
// "resources", its "string" children, and only an entry whose first attribute is "name".
Table loadTable(const fs::path& path) {
    Table table;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        table.problems.push_back("cannot open the file");
        return table;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!validUtf8(text)) table.problems.push_back("not valid UTF-8");
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> document;
    try {
        document.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& error) {
        table.problems.push_back(std::string("does not parse: ") + error.what());
        return table;
    }
    const auto* resources = document.first_node("resources");
    if (!resources) {
        table.problems.push_back("no <resources> element");
        return table;
    }
    for (auto* entry = resources->first_node("string"); entry; entry = entry->next_sibling("string")) {
        const auto* attribute = entry->first_attribute();
        if (!attribute || std::string(attribute->name()) != "name") {
            table.problems.push_back("an entry whose first attribute is not name: the game never finds it");
            continue;
        }
        const std::string key = attribute->value();
        if (table.values.count(key)) {
            table.problems.push_back(key + ": given twice, the second is never used");
            continue;
        }
        table.values[key] = decodeValue(entry->value());
        for (const auto& pair : droppedEscapes(entry->value()))
            table.problems.push_back(key + ": the game drops the pair " + pair);
    }
    return table;
}

std::vector<asset_test::ManifestEntry> keys() {
    std::vector<std::string> errors;
    std::vector<asset_test::ManifestEntry> keys;
    for (const auto& entry : asset_test::readManifest(asset_test::sourceDir() / "assets" / "manifest.txt", errors))
        if (entry.role == "key") keys.push_back(entry);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    return keys;
}

}  // namespace

TEST(FormatScan, FindsTheConversionsPrintfWouldFill) {
    struct Case {
        const char* text;
        const char* conversions;
        bool literalPercent;
    };
    const Case cases[] = {
        {"Spend %d star points?", "d", false},
        {"%d%% off, %s left", "ds", true},
        {"%-08ld and %5.2f and %*d", "dfd", false},
        {"50% off", "o", false},  // "% o" is a conversion with the space flag
        {"ends with %", "", false},
        {"no percent at all", "", false},
    };
    for (const auto& c : cases) {
        const auto scan = scanFormat(c.text);
        EXPECT_EQ(scan.conversions, c.conversions) << c.text;
        EXPECT_EQ(scan.literalPercent, c.literalPercent) << c.text;
    }
}

TEST(StringTables, BackslashPairsTheGameWouldDropAreFound) {
    EXPECT_EQ(droppedEscapes("Line one\\nline two\\tend\\"), std::vector<std::string>{});
    EXPECT_EQ(droppedEscapes("It\\'s \\\\ here"), (std::vector<std::string>{"\\'", "\\\\"}));
}

TEST(StringTables, EachTableParsesAndCarriesEveryKey) {
    const auto wanted = keys();
    ASSERT_FALSE(wanted.empty()) << "the manifest lists no string keys";
    for (const char* name : TABLES) {
        const Table table = loadTable(asset_test::resDir() / name);
        std::vector<std::string> problems = table.problems;
        for (const auto& key : wanted) {
            const auto found = table.values.find(key.name);
            if (found == table.values.end()) problems.push_back(key.name + ": missing");
            else if (found->second.find_first_not_of(" \n") == std::string::npos)
                problems.push_back(key.name + ": empty");
        }
        EXPECT_TRUE(problems.empty()) << name << ":" << joined(problems);
    }
}

TEST(StringTables, FormatTextsTakeExactlyTheArgumentsTheirCallersPass) {
    const auto wanted = keys();
    // The game fills a table text only through Utils::fillNumber and Utils::fillText: one number
    // or one text, never more.
    for (const auto& key : wanted) {
        EXPECT_TRUE(key.format.empty() || key.format == "d" || key.format == "s")
            << key.name << ": the game fills one %d or one %s, not %" << key.format;
    }
    for (const char* name : TABLES) {
        const Table table = loadTable(asset_test::resDir() / name);
        std::vector<std::string> problems;
        for (const auto& key : wanted) {
            const auto found = table.values.find(key.name);
            if (found == table.values.end()) continue;  // reported by the test above
            const auto scan = scanFormat(found->second);
            if (key.format.empty()) {
                if (!scan.conversions.empty())
                    problems.push_back(key.name + ": shown as it is, but holds %" + scan.conversions);
                if (scan.literalPercent) problems.push_back(key.name + ": shown as it is, so %% shows doubled");
            } else {
                // Integer conversions are interchangeable for the int the caller passes.
                std::string normalised = scan.conversions;
                for (auto& c : normalised)
                    if (c == 'i') c = 'd';
                if (normalised != key.format)
                    problems.push_back(key.name + ": takes %" + key.format + " but holds \"" +
                                       scan.conversions + "\"");
            }
        }
        EXPECT_TRUE(problems.empty()) << name << ":" << joined(problems);
    }
}
