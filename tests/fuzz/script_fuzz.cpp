// libFuzzer target for the headless script parser: any bytes as a script. Every line splits into
// words without blanks, numbers are finite and counts within their bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/headless/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        engine::ScriptCommand command;
        if (!engine::ScriptParser::parseLine(line, ++number, command)) continue;
        if (command.name.empty() || command.name[0] == '#' || command.line != number) std::abort();
        for (const std::string& word : command.args) {
            if (word.empty() || word.find_first_of(" \t") != std::string::npos) std::abort();
            double value = 0;
            if (engine::ScriptParser::parseNumber(word, value) && !std::isfinite(value)) std::abort();
            int count = 0;
            if (engine::ScriptParser::parseCount(word, 10000, count) && (count < 1 || count > 10000)) std::abort();
        }
    }
    return 0;
}
