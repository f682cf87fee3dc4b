// The theme flags a tour records with its theme reference, read before the tour opens.
#pragma once

#include <cstdint>
#include <filesystem>

// Reads the tour's theme reference ("KVPresentationTheme", else "KVThemeInfo"): `flags` becomes
// the flags word of a version-3 record and 0 otherwise, also when the record is damaged (the
// document reports that when it opens). False when the tour's file cannot be opened.
bool ReadDocumentThemeFlags(const std::filesystem::path& document, uint32_t& flags);
