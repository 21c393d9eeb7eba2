/*
 * Runs the shared season recoder with its flag off, for plain bodies.
 */
#include "DecodeCommand.h"

#include "SeasonRecoder.h"

int runDecode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return recodeSeason("decode", false, args, out, err);
}
