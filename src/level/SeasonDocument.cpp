/*
 * Builds a rapidxml tree over a buffer the object owns, from a file or a given text; both ways end
 * in parseBuffer, which sets the state and error, unless the file gives no text.
 */
#include "level/SeasonDocument.h"

#include <cstring>
#include <string>

#include "engine/FileSystem.h"
#include "engine/Utils.h"
#include "util/XmlNesting.h"

SeasonDocument::State SeasonDocument::load(const std::string& path) {
    // The old tree points into the old buffer, so it is emptied before that buffer is replaced.
    mDoc.clear();
    mError.clear();
    mBuffer.reset(Utils::getFileText(path));
    if (!mBuffer) {
        mState = engine::FileSystem::current().isFileExist(path) ? State::Unreadable : State::Missing;
        return mState;
    }
    return parseBuffer();
}

SeasonDocument::State SeasonDocument::parse(const std::string& text) {
    mDoc.clear();
    mError.clear();
    // The parser writes into its input and stops at a zero byte, hence a copy with one extra byte.
    mBuffer = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(mBuffer.get(), text.data(), text.size());
    mBuffer[text.size()] = '\0';
    return parseBuffer();
}

SeasonDocument::State SeasonDocument::parseBuffer() {
    // Refused before the parser recurses into it.
    if (XmlNesting::isTooDeep(mBuffer.get())) {
        mError = "elements nested deeper than " + std::to_string(XmlNesting::MAX_DEPTH);
        mState = State::Malformed;
        return mState;
    }
    try {
        mDoc.parse<0>(mBuffer.get());
        mState = State::Parsed;
    } catch (const rapidxml::parse_error& e) {
        // Drops the nodes added before the error, so a malformed text leaves an empty document.
        mDoc.clear();
        mError = e.what();
        mState = State::Malformed;
    }
    return mState;
}
