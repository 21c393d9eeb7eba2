/*
 * Turns a row number into level data in two stages that share the model's fields. loadLevel1 picks
 * a table method and invokes it on a table object built with this model as its loader; the lists
 * arrive in loadLevelHelper, which checks their size and fills the fields. convertToLevelData
 * reads those fields, so it needs an accepted load first. cvtSeason1ToText runs both stages for
 * each row on one reused model, and the file functions put the resulting text in place.
 */
#include <functional>
#include <iterator>
#include <string>

#include "engine/FileLock.h"
#include "level/LevelModel.h"
#include "level/Season1.h"
#include "level/Season11.h"
#include "level/TableCodes.h"
#include "util/AtomicFile.h"

// The table-related part of LevelModel: one table level received through the loader interface,
// its conversion into a LevelData, and the converter of table rows into a season file.

namespace {

// The level function table: rows 1 to 150, then rows 151 to 190. Season11::q41 to q150 are not
// rows of it (they are converted through the generator's own tables).
void (Season1::*const SEASON1_ROWS[150])() = {
    &Season1::q1,
    &Season1::q2,
    &Season1::q3,
    &Season1::q4,
    &Season1::q5,
    &Season1::q6,
    &Season1::q7,
    &Season1::q8,
    &Season1::q9,
    &Season1::q10,
    &Season1::q11,
    &Season1::q12,
    &Season1::q13,
    &Season1::q14,
    &Season1::q15,
    &Season1::q16,
    &Season1::q17,
    &Season1::q18,
    &Season1::q19,
    &Season1::q20,
    &Season1::q21,
    &Season1::q22,
    &Season1::q23,
    &Season1::q24,
    &Season1::q25,
    &Season1::q26,
    &Season1::q27,
    &Season1::q28,
    &Season1::q29,
    &Season1::q30,
    &Season1::q31,
    &Season1::q32,
    &Season1::q33,
    &Season1::q34,
    &Season1::q35,
    &Season1::q36,
    &Season1::q37,
    &Season1::q38,
    &Season1::q39,
    &Season1::q40,
    &Season1::q41,
    &Season1::q42,
    &Season1::q43,
    &Season1::q44,
    &Season1::q45,
    &Season1::q46,
    &Season1::q47,
    &Season1::q48,
    &Season1::q49,
    &Season1::q50,
    &Season1::q51,
    &Season1::q52,
    &Season1::q53,
    &Season1::q54,
    &Season1::q55,
    &Season1::q56,
    &Season1::q57,
    &Season1::q58,
    &Season1::q59,
    &Season1::q60,
    &Season1::q61,
    &Season1::q62,
    &Season1::q63,
    &Season1::q64,
    &Season1::q65,
    &Season1::q66,
    &Season1::q67,
    &Season1::q68,
    &Season1::q69,
    &Season1::q70,
    &Season1::q71,
    &Season1::q72,
    &Season1::q73,
    &Season1::q74,
    &Season1::q75,
    &Season1::q76,
    &Season1::q77,
    &Season1::q78,
    &Season1::q79,
    &Season1::q80,
    &Season1::q81,
    &Season1::q82,
    &Season1::q83,
    &Season1::q84,
    &Season1::q85,
    &Season1::q86,
    &Season1::q87,
    &Season1::q88,
    &Season1::q89,
    &Season1::q90,
    &Season1::q91,
    &Season1::q92,
    &Season1::q93,
    &Season1::q94,
    &Season1::q95,
    &Season1::q96,
    &Season1::q97,
    &Season1::q98,
    &Season1::q99,
    &Season1::q100,
    &Season1::q101,
    &Season1::q102,
    &Season1::q103,
    &Season1::q104,
    &Season1::q105,
    &Season1::q106,
    &Season1::q107,
    &Season1::q108,
    &Season1::q109,
    &Season1::q110,
    &Season1::q111,
    &Season1::q112,
    &Season1::q113,
    &Season1::q114,
    &Season1::q115,
    &Season1::q116,
    &Season1::q117,
    &Season1::q118,
    &Season1::q119,
    &Season1::q120,
    &Season1::q121,
    &Season1::q122,
    &Season1::q123,
    &Season1::q124,
    &Season1::q125,
    &Season1::q126,
    &Season1::q127,
    &Season1::q128,
    &Season1::q129,
    &Season1::q130,
    &Season1::q131,
    &Season1::q132,
    &Season1::q133,
    &Season1::q134,
    &Season1::q135,
    &Season1::q136,
    &Season1::q137,
    &Season1::q138,
    &Season1::q139,
    &Season1::q140,
    &Season1::q141,
    &Season1::q142,
    &Season1::q143,
    &Season1::q144,
    &Season1::q145,
    &Season1::q146,
    &Season1::q147,
    &Season1::q148,
    &Season1::q149,
    &Season1::q150,
};
void (Season11::*const SEASON11_ROWS[40])() = {
    &Season11::q1,
    &Season11::q2,
    &Season11::q3,
    &Season11::q4,
    &Season11::q5,
    &Season11::q6,
    &Season11::q7,
    &Season11::q8,
    &Season11::q9,
    &Season11::q10,
    &Season11::q11,
    &Season11::q12,
    &Season11::q13,
    &Season11::q14,
    &Season11::q15,
    &Season11::q16,
    &Season11::q17,
    &Season11::q18,
    &Season11::q19,
    &Season11::q20,
    &Season11::q21,
    &Season11::q22,
    &Season11::q23,
    &Season11::q24,
    &Season11::q25,
    &Season11::q26,
    &Season11::q27,
    &Season11::q28,
    &Season11::q29,
    &Season11::q30,
    &Season11::q31,
    &Season11::q32,
    &Season11::q33,
    &Season11::q34,
    &Season11::q35,
    &Season11::q36,
    &Season11::q37,
    &Season11::q38,
    &Season11::q39,
    &Season11::q40,
};
// Only declared sizes are compared: an entry removed from a list without changing its bound leaves
// a null pointer at the end and still compiles. The split at 150 in loadLevel1 has to change
// together with the bounds.
static_assert(std::size(SEASON1_ROWS) + std::size(SEASON11_ROWS) == LevelModel::TABLE_ROW_CNT);

// The line that entry h (from dot k towards dot i) makes, given the opposite entry l; false when
// it makes none from this side.
bool lineForCodes(int h, int l, int k, int i, int& type, int& status) {
    // A direction line comes from the dot holding the 7 or 9; a symmetric pair from its lower dot.
    if (l == TableCodes::FORWARD || l == TableCodes::BACKWARD) return false;
    // convertToLevelData asks about each pair twice, once from either dot. With equal codes, for
    // instance NORMAL in both entries of dots 2 and 5, only the call with k = 2 makes the line, so
    // dot1 is the lower number.
    if (h == l && k > i) return false;
    switch (h) {
        case TableCodes::NORMAL:
            if (l == TableCodes::OX_OPEN) return false;  // the O line comes from the other side
            type = LINE_NORMAL;
            // An empty opposite entry means the line can be passed only from k to i, and dot1 is
            // then the dot holding the code.
            status = l == TableCodes::NONE ? STATUS_ONE_SIDE : STATUS_BOTH_WAYS;
            return true;
        case TableCodes::DOUBLE:
            // The line stays double only if the other side is DOUBLE or empty. DOUBLE against
            // NORMAL gives LINE_NORMAL, both ways, and the NORMAL side's own call gives the same,
            // so the order of the two calls changes only which dot is dot1. WARP below follows the
            // same pattern.
            type = (l == TableCodes::DOUBLE || l == TableCodes::NONE) ? LINE_DOUBLE : LINE_NORMAL;
            status = (l == TableCodes::NONE) ? STATUS_ONE_SIDE : STATUS_BOTH_WAYS;
            return true;
        case TableCodes::OX_OPEN:
            type = LINE_OX;
            status = STATUS_PATH_O;
            return true;
        case TableCodes::OX_CLOSED:
            type = LINE_OX;
            status = STATUS_PATH_X;
            return true;
        case TableCodes::WARP:
            type = (l == TableCodes::WARP || l == TableCodes::NONE) ? LINE_WARP : LINE_NORMAL;
            status = (l == TableCodes::NONE) ? STATUS_ONE_SIDE : STATUS_BOTH_WAYS;
            return true;
        case TableCodes::FORWARD:
            type = LINE_DIRECTION;
            status = STATUS_FORWARD;
            return true;
        case TableCodes::BACKWARD:
            type = LINE_DIRECTION;
            status = STATUS_BACKWARD;
            return true;
        default:
            // NONE ends here too: an empty entry makes no line itself, and a code on the opposite
            // side makes it in the other call.
            return false;
    }
}

}  // namespace

LevelModel::LevelModel() = default;
// Defined where Season1 and Season11 are complete types, which destroying the objects made by
// std::make_unique requires.
LevelModel::~LevelModel() = default;

void LevelModel::loadLevel1(int row) {
    // A row outside the range is replaced by row 1 rather than refused, so the caller sees an
    // ordinary load.
    if (row < 1 || row > TABLE_ROW_CNT) row = 1;
    if (!season1) season1 = std::make_unique<Season1>(this);
    if (!season11) season11 = std::make_unique<Season11>(this);
    // Rows count from 1 and the arrays from 0: row 150 is SEASON1_ROWS[149], row 151 is
    // SEASON11_ROWS[0] and row 190 is SEASON11_ROWS[39].
    if (row <= 150) {
        std::invoke(SEASON1_ROWS[row - 1], *season1);
    } else {
        std::invoke(SEASON11_ROWS[row - 151], *season11);
    }
}

void LevelModel::loadLevelHelper(std::vector<int>& newPositions, std::vector<int>& newConnections,
                                 std::vector<int>& solution) {
    const size_t n = newPositions.size();
    // The matrix needs one entry for each ordered pair of dots, so 6 dots need 36. On a mismatch
    // the fields of the previous level stay as they were, and only the rejection flag and the
    // message tell that they are old.
    if (newConnections.size() != n * n) {
        lastLoadRejected = true;
        lastMessage = TABLE_SIZE_ERROR;
        showMessage(lastMessage);
        return;
    }
    lastLoadRejected = false;
    lastMessage.clear();
    ++acceptedLoads;
    dotCnt = static_cast<int>(n);
    // A stroke of 9 dots has 8 edges. An empty one gives -1, which makes the size of solves below
    // come out as 0.
    edgeCnt = static_cast<int>(solution.size()) - 1;
    hintStart = solution.empty() ? -1 : solution.front();
    // A working list for a stroke in progress, one entry a dot of the stroke.
    solves.assign(static_cast<size_t>(edgeCnt + 1), -1);
    positions = newPositions;
    connections = newConnections;
    // lineForCodes drops equal codes only for k > i, so a NORMAL left on the diagonal would become
    // a line from a dot to itself.
    for (size_t k = 0; k < n; ++k) connections[k * n + k] = 0;
    solveResult = solution;
}

void LevelModel::convertToLevelData(LevelData& out) const {
    out.clearAll();
    const int n = dotCnt;
    for (int k = 0; k < n; ++k) {
        int dotType = DOT_NORMAL;
        for (int i = 0; i < n; ++i) {
            // h and l are mirror entries of the row-major matrix: with n = 3, dots 0 and 2 use
            // entries 2 and 6.
            const int h = connections[static_cast<size_t>(k) * n + i];
            const int l = connections[static_cast<size_t>(i) * n + k];
            // The last special code in the row decides the dot's type, also where it makes no line.
            dotType = TableCodes::dotTypeAfter(dotType, h);
            int type = 0, status = 0;
            if (!lineForCodes(h, l, k, i, type, status)) continue;
            auto* line = new tLineData();
            line->type = type;
            // Lines name their dots by table index before those dots exist in out, so the dots
            // must be added in ascending k to get matching numbers.
            line->dot1 = k;
            line->dot2 = i;
            line->status = status;
            // A pair that already has a line keeps the first one made.
            if (!out.addLine(line)) delete line;
        }
        auto* dot = new tDotData();
        dot->idx = -1;  // numbered by addDot: 0, 1, 2 ... in the order k
        dot->type = dotType;
        const int p = positions[static_cast<size_t>(k)];
        dot->pos = TableCodes::gridCell(p);
        if (!out.addDot(dot)) delete dot;
    }
    out.getSolution() = solveResult;
}

// Returns true if at least one row was accepted; rejected rows are appended to rejectedRows, which
// is not cleared first. text is assigned only on success, while rejectedRows may have grown even
// when the result is false.
bool LevelModel::cvtSeason1ToText(int first, int last, std::string& text, std::vector<int>* rejectedRows,
                                  const RowLoader& rowLoader) {
    if (last < first) return false;
    LevelModel model;
    const tSeason header(2, last - first + 1, isEncipherOnSave(), "", "", "");
    std::string season = getSeasonStartString(header);
    int accepted = 0;
    for (int row = first; row <= last; ++row) {
        const int loadsBefore = model.acceptedLoads;
        if (rowLoader) {
            rowLoader(model, row);
        } else {
            model.loadLevel1(row);
        }
        LevelData level;
        // Both tests are needed. A rowLoader that never reaches loadLevelHelper leaves the flag
        // from an earlier row, and the unchanged counter reveals it; the flag catches a refusal
        // that follows an accepted load within the same row.
        if (model.acceptedLoads != loadsBefore && !model.lastLoadRejected) {
            model.convertToLevelData(level);
            ++accepted;
        } else if (rejectedRows != nullptr) {
            rejectedRows->push_back(row);
        }
        // A refused table is written as an empty level rather than as the level loaded before it.
        season += getLevelDataString(row - first + 1, level);
    }
    season += getSeasonEndString();
    if (accepted == 0) return false;
    text = std::move(season);
    return true;
}

bool LevelModel::cvtSeason1ToFile(const std::string& path, int first, int last, std::vector<int>* rejectedRows,
                                  const RowLoader& rowLoader) {
    std::string text;
    // The text is finished before the lock is taken, so a failed conversion leaves the file
    // untouched and other writers wait only for the replacement.
    if (!cvtSeason1ToText(first, last, text, rejectedRows, rowLoader)) return false;
    // The whole file is replaced, but not in the middle of another writer's read-modify-write.
    engine::FileLock lock(path);
    return lock.locked() && AtomicFile::replace(path, text);
}

// Rejected rows are not reported here: true can still mean that some levels were written empty.
bool LevelModel::cvtSeason1ToXml(int season, int first, int last) {
    return cvtSeason1ToFile(getSeasonFileName(season, true), first, last);
}
