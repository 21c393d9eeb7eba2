#pragma once

#include <string>
#include <vector>

#include "level/LevelData.h"
#include "level/LevelValidator.h"

// Checks that a level can ship: it passes the editor's validation, its dots are numbered the way
// stored levels number them, its figure reads without doubt, and its stored solution clears it
// when replayed through the stroke rules. Each check returns human-readable problems; none means
// the level passed.
class LevelChecker {
public:
    LevelChecker() = delete;

    static constexpr const char* VALIDATION_OK = LevelValidator::OK_TEXT;

    // The editor's validation on save: "Validation is ok", or the message of the first rule the
    // level breaks (each message ends with a line feed).
    static std::string validate(const LevelData& level);

    // Dots numbered 0, 1, 2, ... in cell order; lines and solution entries naming existing dots.
    static std::vector<std::string> findNumberingProblems(const LevelData& level);

    // A line that passes through a dot it does not end at, or two lines that share a stretch.
    static std::vector<std::string> findReadabilityProblems(const LevelData& level);

    // Empty when the stored solution, replayed through the stroke rules, clears the level;
    // otherwise why it does not.
    static std::string replaySolution(const LevelData& level);

    // Every problem of the checks above (the validation counts when it is not ok).
    static std::vector<std::string> check(const LevelData& level);
};
