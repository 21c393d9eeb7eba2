/*
 * Generates the built-in seasons into a source tree. For each wanted season SeasonGenerator makes
 * the levels, then the C++ table source is written for seasons 1 and 2, and last the season's XML
 * file. The options and the level key in the environment are checked before anything is written.
 * The seasons share one generator and run in ascending order; the first failure stops the loop,
 * and files written before it stay in place.
 */
#include "GenerateCommand.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <strings.h>

#include "SeasonGenerator.h"
#include "SeasonPlan.h"
#include "TableSource.h"
#include "ToolSupport.h"
#include "level/LevelKey.h"
#include "level/LevelModel.h"
#include "util/AtomicFile.h"

namespace {

// The seed of the shipped levels.
constexpr uint64_t DEFAULT_SEED = 20240611;

bool writeFile(const std::filesystem::path& path, const std::string& text, std::ostream& err) {
    // The error code keeps create_directories from throwing; a directory that could not be made
    // shows up as a failed replace below.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string why;
    if (!AtomicFile::replace(path.string(), text, &why)) {
        err << path.string() << ": cannot be written (" << why << ")\n";
        return false;
    }
    return true;
}

// Joins the season's start, one entry for each level numbered from 1, and its end. LevelModel's
// enciphering setting must already be as wanted when this is called, which is why runGenerate sets
// it before its loop.
std::string seasonText(std::vector<GeneratedLevel>& levels) {
    const tSeason header(2, static_cast<int>(levels.size()), true, "", "", "");
    std::string text = LevelModel::getSeasonStartString(header);
    for (size_t i = 0; i < levels.size(); ++i) {
        text += LevelModel::getLevelDataString(static_cast<int>(i) + 1, *levels[i].level);
    }
    return text + LevelModel::getSeasonEndString();
}

}  // namespace

int runGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string outDir;
    uint64_t seed = DEFAULT_SEED;
    bool verbose = false;
    // 0 means all three seasons; --season accepts only 1 to 3, so the two cannot be confused.
    int onlySeason = 0;
    int levelCnt = SeasonPlan::LEVEL_CNT;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            outDir = args[++i];
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            const std::optional<int> value = parseInt(args[++i]);
            if (!value || *value < 0) {
                err << "generate: --seed needs a number of 0 or more\n";
                return EXIT_STATUS_USAGE;
            }
            seed = static_cast<uint64_t>(*value);
        } else if (args[i] == "--season" && i + 1 < args.size()) {
            const std::optional<int> value = parseInt(args[++i]);
            if (!value || *value < 1 || *value > 3) {
                err << "generate: --season needs 1, 2 or 3\n";
                return EXIT_STATUS_USAGE;
            }
            onlySeason = *value;
        } else if (args[i] == "--levels" && i + 1 < args.size()) {
            const std::optional<int> value = parseInt(args[++i]);
            if (!value || *value < 1 || *value > SeasonPlan::LEVEL_CNT) {
                err << "generate: --levels needs a number from 1 to " << SeasonPlan::LEVEL_CNT << "\n";
                return EXIT_STATUS_USAGE;
            }
            levelCnt = *value;
        } else if (args[i] == "--verbose") {
            verbose = true;
        } else {
            err << "generate: unexpected argument \"" << args[i] << "\"\n";
            return EXIT_STATUS_USAGE;
        }
    }
    if (outDir.empty()) {
        err << "generate: --out DIR is needed (the source tree to write into)\n";
        return EXIT_STATUS_USAGE;
    }
    // The shipped seasons must open in every build, which all share the default key.
    if (const char* key = std::getenv(LevelKey::ENVIRONMENT_VARIABLE);
        key != nullptr && LevelKey::isValidHexKey(key) && strcasecmp(key, VORDA_DEFAULT_LEVEL_KEY) != 0) {
        // Reached only with a well-formed key that differs from the default in more than letter
        // case. An unset or malformed variable does not stop the run.
        err << "generate: the built-in seasons are enciphered with the default key; unset "
            << LevelKey::ENVIRONMENT_VARIABLE << "\n";
        return EXIT_STATUS_USAGE;
    }

    const bool wasEnciphering = LevelModel::isEncipherOnSave();
    LevelModel::setEncipherOnSave(true);
    SeasonGenerator generator(seed, verbose ? &std::cerr : nullptr);
    const std::filesystem::path root(outDir);
    // Indexed by season - 1, so it covers seasons 1 and 2 only; the table step below keeps to
    // these.
    const char* tableClasses[] = {"Season1", "Season11"};
    bool ok = true;
    for (int season = 1; season <= 3 && ok; ++season) {
        if (onlySeason != 0 && season != onlySeason) continue;
        std::vector<GeneratedLevel> levels;
        std::string error;
        if (!generator.generate(season, levels, error, levelCnt)) {
            err << "generate: " << error << "\n";
            // Leaves the loop instead of returning, so that the enciphering setting is still
            // restored below.
            ok = false;
            break;
        }
        if (season <= 2) {
            std::vector<LevelTable> tables;
            for (const GeneratedLevel& level : levels) tables.push_back(level.table);
            const std::string name = tableClasses[season - 1];
            ok = writeFile(root / "src" / "level" / (name + ".cpp"), TableSource::write(name, tables), err);
        }
        const std::string file = "[level]rseason_" + std::to_string(season) + ".xml";
        // Skipped when the table source could not be written, so the season's JSON line appears
        // only once all its files are in place.
        ok = ok && writeFile(root / "assets" / "res" / file, seasonText(levels), err);
        if (ok) out << "{\"season\":" << season << ",\"levels\":" << levels.size() << "}\n";
    }
    LevelModel::setEncipherOnSave(wasEnciphering);
    return ok ? EXIT_STATUS_OK : EXIT_STATUS_FAILURE;
}
