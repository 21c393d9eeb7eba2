#pragma once

#include <string>
#include <string_view>

// SHA-256 of a byte string as 64 lower-case hexadecimal digits, for checking test fixtures.
std::string sha256Hex(std::string_view bytes);
