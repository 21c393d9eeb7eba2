/*
 * Builds the C++ source of a level table class by joining strings, with one member function for
 * each table, named q1, q2 and so on in the order given. The text is returned, and writing it to a
 * file is left to the caller.
 */
#include "TableSource.h"

namespace {

// Stops at the end of the vector too, so a short list gives fewer numbers.
std::string joined(const std::vector<int>& values, size_t from, size_t count) {
    std::string text;
    for (size_t i = from; i < from + count && i < values.size(); ++i) {
        if (i > from) text += ", ";
        text += std::to_string(values[i]);
    }
    return text;
}

}  // namespace

std::string TableSource::write(const std::string& className, const std::vector<LevelTable>& tables) {
    std::string text;
    text += "// Written by `vorda-levels generate`; change the generator, not this file.\n";
    text += "//\n";
    text += "// Each level: the dots' cells on the 7 x 9 table grid (row * 7 + column), the connection\n";
    text += "// codes from each dot towards every dot (one matrix row a line), and one complete stroke.\n";
    text += "#include \"level/" + className + ".h\"\n\n";
    text += "#include <vector>\n";
    for (size_t q = 0; q < tables.size(); ++q) {
        const LevelTable& t = tables[q];
        const size_t n = t.positions.size();
        text += "\nvoid " + className + "::q" + std::to_string(q + 1) + "() {\n";
        text += "    std::vector<int> positions = {" + joined(t.positions, 0, n) + "};\n";
        text += "    std::vector<int> connections = {\n";
        // The n x n matrix is stored row by row: with n = 3, row 1 is elements 3 to 5. The comma
        // after the last row is allowed in a C++ initialiser list.
        for (size_t k = 0; k < n; ++k) text += "        " + joined(t.connections, k * n, n) + ",\n";
        text += "    };\n";
        text += "    std::vector<int> solution = {" + joined(t.solution, 0, t.solution.size()) + "};\n";
        text += "    mLoader->loadLevelHelper(positions, connections, solution);\n";
        text += "}\n";
    }
    return text;
}
