// Base64 with the URL- and file-name-safe alphabet and '=' padding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::u16string EncodeBase64Url(const uint8_t* bytes, size_t count);

// Nothing for a text whose length is not a multiple of 4, with a character outside the alphabet
// or with padding anywhere but at its end; with `exact`, also when the bits of the last group that
// belong to no byte are not zero (then only one text decodes to each byte string).
std::optional<std::vector<uint8_t>> DecodeBase64Url(std::u16string_view text, bool exact = false);
