/*
 * Runs the shared season recoder with its flag on, for enciphered bodies.
 */
#include "EncodeCommand.h"

#include "SeasonRecoder.h"

int runEncode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return recodeSeason("encode", true, args, out, err);
}
