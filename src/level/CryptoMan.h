#pragma once

#include <string>

// The level cipher: Base64, XOR with the 16-byte level key, Base64 again.
class CryptoMan {
public:
    static void hex2byte(const char* hex, int len, unsigned char* out);
    static std::string base64Encode(const std::string& bytes);
    static std::string base64Decode(const std::string& text);
    static std::string getCipherString(const std::string& bytes);
    static std::string getPlainString(const std::string& text);
};
