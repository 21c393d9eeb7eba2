/*
 * Builds the fields of a JSON object as text, with the quoting and number formatting they need.
 * Each field call appends to mBody through key(), which adds the separating comma, and returns the
 * writer for chaining. Fields keep the order of the calls, and a repeated name is written again.
 */
#include "engine/headless/JsonLineWriter.h"

#include <cmath>
#include <cstdio>

#include "engine/Utf8.h"

namespace engine {

std::string JsonLineWriter::quote(const std::string& text) {
    std::string out = "\"";
    for (char32_t cp : Utf8::decode(text)) {
        switch (cp) {
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case U'\n': out += "\\n"; break;
            case U'\r': out += "\\r"; break;
            case U'\t': out += "\\t"; break;
            case U'\b': out += "\\b"; break;
            case U'\f': out += "\\f"; break;
            default:
                if (cp < 0x20 || cp == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
                    out += buf;
                } else {
                    out += Utf8::encode(cp);
                }
        }
    }
    return out + "\"";
}

std::string JsonLineWriter::number(double value) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) return "null";
    if (value == 0.0) return "0";  // no "-0"
    char buf[32];
    // Six significant digits are kept: 0.1 + 0.2 gives 0.3, and 1234567 gives 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

void JsonLineWriter::key(const std::string& name) {
    if (!mBody.empty()) mBody += ',';
    mBody += quote(name);
    mBody += ':';
}

JsonLineWriter& JsonLineWriter::field(const std::string& name, const std::string& value) {
    key(name);
    mBody += quote(value);
    return *this;
}

// Without this overload a string literal would convert to bool and be written as true. A null
// pointer becomes an empty string.
JsonLineWriter& JsonLineWriter::field(const std::string& name, const char* value) {
    return field(name, std::string(value != nullptr ? value : ""));
}

JsonLineWriter& JsonLineWriter::field(const std::string& name, int value) {
    key(name);
    mBody += std::to_string(value);
    return *this;
}

JsonLineWriter& JsonLineWriter::field(const std::string& name, double value) {
    key(name);
    mBody += number(value);
    return *this;
}

JsonLineWriter& JsonLineWriter::field(const std::string& name, bool value) {
    key(name);
    mBody += value ? "true" : "false";
    return *this;
}

JsonLineWriter& JsonLineWriter::field(const std::string& name, const std::vector<int>& values) {
    key(name);
    mBody += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) mBody += ',';
        mBody += std::to_string(values[i]);
    }
    mBody += ']';
    return *this;
}

// json goes in as it stands, so the caller must pass one complete JSON value; an object built by
// another writer can be nested this way.
JsonLineWriter& JsonLineWriter::rawField(const std::string& name, const std::string& json) {
    key(name);
    mBody += json;
    return *this;
}

}  // namespace engine
