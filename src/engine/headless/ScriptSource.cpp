/*
 * Hands out script lines one at a time, from a text held in memory or, when mStream is set, from a
 * stream. The end of the script or an overlong line sets mEnded, and next then keeps returning
 * false. Opening resets neither the position nor mEnded, so each script needs a fresh object.
 */
#include "engine/headless/ScriptSource.h"

#include "util/BoundedFile.h"

namespace engine {

bool ScriptSource::openFile(const std::string& path, std::string& error) {
    BoundedFile::Result read = BoundedFile::read(path, MAX_SCRIPT_BYTES);
    if (!read.ok()) {
        error = "cannot read the script " + read.error;
        return false;
    }
    mText = std::move(read.content);
    mStream = nullptr;
    return true;
}

void ScriptSource::openStream(std::istream& in) { mStream = &in; }

void ScriptSource::tooLong() {
    mEnded = true;
    mError = "line " + std::to_string(mLineNumber) + ": longer than " + std::to_string(MAX_LINE_BYTES) +
             " bytes; the script stops here";
}

bool ScriptSource::next(std::string& line) {
    if (mEnded) return false;
    line.clear();
    if (mStream == nullptr) {
        if (mAt >= mText.size()) {
            mEnded = true;
            return false;
        }
        size_t end = mText.find('\n', mAt);
        if (end == std::string::npos) end = mText.size();
        ++mLineNumber;
        if (end - mAt > MAX_LINE_BYTES) {
            tooLong();
            return false;
        }
        line.assign(mText, mAt, end - mAt);
        // Steps over the line end. With "a\nb\n" the position goes 0, 2, 4, and 4 is the size, so
        // the last line end adds no empty line.
        mAt = end + 1;
        return true;
    }
    // One character at a time, up to the line end: the stream may be a pipe that gives the next
    // line only once this one has been answered.
    bool any = false;
    for (int c; (c = mStream->get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        // Tested after the line end, so a line of exactly 4096 bytes still passes.
        if (line.size() >= MAX_LINE_BYTES) {
            ++mLineNumber;
            tooLong();
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    // Tells an empty line, which has read its line end, from a stream with nothing left.
    if (!any) {
        mEnded = true;
        return false;
    }
    ++mLineNumber;
    return true;
}

}  // namespace engine
