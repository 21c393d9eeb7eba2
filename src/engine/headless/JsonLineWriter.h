#pragma once

#include <string>
#include <vector>

namespace engine {

// Builds one JSON object, field by field in the order given, for the one-object-a-line output of
// headless runs. Texts are escaped (quotes, backslashes, control characters; bytes that are not
// UTF-8 become U+FFFD); numbers are written in their shortest form, non-finite ones as null.
class JsonLineWriter {
public:
    JsonLineWriter& field(const std::string& key, const std::string& value);
    JsonLineWriter& field(const std::string& key, const char* value);
    JsonLineWriter& field(const std::string& key, int value);
    JsonLineWriter& field(const std::string& key, double value);
    JsonLineWriter& field(const std::string& key, bool value);
    JsonLineWriter& field(const std::string& key, const std::vector<int>& values);
    // A value that is JSON already (a nested object or array).
    JsonLineWriter& rawField(const std::string& key, const std::string& json);

    // The object, without a line break.
    std::string str() const { return "{" + mBody + "}"; }

    static std::string quote(const std::string& text);
    static std::string number(double value);

private:
    void key(const std::string& name);
    std::string mBody;
};

}  // namespace engine
