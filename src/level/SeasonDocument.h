#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

// A season file read whole and parsed in place. The document's strings point into the buffer,
// which lives as long as this object.
class SeasonDocument {
public:
    // Unreadable: the file is there but cannot be read (no permission, an I/O error).
    enum class State { Missing, Unreadable, Malformed, Parsed };

    SeasonDocument() = default;
    SeasonDocument(const SeasonDocument&) = delete;
    SeasonDocument& operator=(const SeasonDocument&) = delete;

    // Reads the file (through Utils::getFileText) and parses it with rapidxml's default flags; a
    // parse error, or elements nested deeper than XmlNesting::MAX_DEPTH, is reported as Malformed.
    State load(const std::string& path);
    // Parses the given text (copied); for level bodies that come deciphered.
    State parse(const std::string& text);

    State state() const { return mState; }
    bool parsed() const { return mState == State::Parsed; }
    rapidxml::xml_document<>& doc() { return mDoc; }
    // What the parser said about a malformed text.
    const std::string& error() const { return mError; }

private:
    State parseBuffer();

    std::unique_ptr<char[]> mBuffer;
    rapidxml::xml_document<> mDoc;
    State mState = State::Missing;
    std::string mError;
};
