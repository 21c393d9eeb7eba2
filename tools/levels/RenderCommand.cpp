/*
 * Reads the options, loads the season through SeasonLevels and hands its levels to ContactSheet,
 * then prints one line of JSON. Wrong arguments end with the usage status before any file is
 * touched; a failed load or write ends with the failure status.
 */
#include "RenderCommand.h"

#include <cstdlib>

#include "ContactSheet.h"
#include "SeasonLevels.h"
#include "ToolSupport.h"

int runRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file, sheet;
    int columns = 10;
    float scale = 0.4f;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option that comes last without its value matches no branch below and is reported as
        // unexpected.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--out" && hasValue) {
            sheet = args[++i];
        } else if (args[i] == "--columns" && hasValue) {
            const std::optional<int> value = parseInt(args[++i]);
            if (!value || *value < 1 || *value > 100) {
                err << "render: --columns needs a number from 1 to 100\n";
                return EXIT_STATUS_USAGE;
            }
            columns = *value;
        } else if (args[i] == "--scale" && hasValue) {
            char* end = nullptr;
            const std::string& text = args[++i];
            scale = std::strtof(text.c_str(), &end);
            // Refuses empty text and trailing characters such as "0.5x". The range is written as a
            // negated test so that NaN, which fails every comparison, is refused too.
            if (end == text.c_str() || *end != '\0' || !(scale >= 0.1f && scale <= 2.0f)) {
                err << "render: --scale needs a number from 0.1 to 2\n";
                return EXIT_STATUS_USAGE;
            }
        } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
            // A second bare word finds `file` already set and is refused below.
            file = args[i];
        } else {
            err << "render: unexpected argument \"" << args[i] << "\"\n";
            return EXIT_STATUS_USAGE;
        }
    }
    if (file.empty() || sheet.empty()) {
        err << "render: usage: render FILE --out SHEET.png [--columns N] [--scale S]\n";
        return EXIT_STATUS_USAGE;
    }
    std::vector<std::unique_ptr<LevelData>> levels;
    std::vector<int> unreadable;
    std::string error;
    if (!SeasonLevels::load(file, levels, unreadable, error)) {
        err << error << "\n";
        return EXIT_STATUS_FAILURE;
    }
    std::vector<const LevelData*> shown;
    // These pointers are borrowed, so `levels` must outlive the drawing. Unreadable levels are
    // included, which keeps the others in their places.
    for (const auto& level : levels) shown.push_back(level.get());
    if (!ContactSheet(columns, scale).write(shown, 1, absolutePath(sheet), error)) {
        err << sheet << ": " << error << "\n";
        return EXIT_STATUS_FAILURE;
    }
    out << "{\"sheet\":" << jsonString(sheet) << ",\"levels\":" << levels.size() << "}\n";
    return EXIT_STATUS_OK;
}
