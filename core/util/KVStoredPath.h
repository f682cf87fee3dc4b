// Paths as documents store them (backslashes, ".\" and "..\"), and the one conversion pair
// between that form and the file system's own paths.
#pragma once

#include <string>
#include <string_view>

#include "core/string/KVString.h"

// The path with a backslash appended.
KVString AddBackslash(const KVString& path);

// The path relative to the base folder (".\…" or "..\…"); unchanged on another drive or with
// an empty base. Comparisons ignore case; the result keeps the path's own case.
KVString MakeRelativePath(const KVString& baseFolder, const KVString& path);

// The relative path resolved against the base folder; an absolute path is returned as it is,
// and a path that climbs above the base's root gives the empty text.
KVString MakeAbsolutePath(const KVString& baseFolder, const KVString& relativePath);

// The stored form of a file-system path (UTF-8): separators become backslashes and an absolute
// path gets the drive "Z:", so the drive-based rules above work on it.
KVString ToStoredPath(std::string_view nativePath);

// The file-system path (UTF-8) of a stored path: drive "Z:" is the root, backslashes become
// slashes. Other drives have no meaning here and keep their letter.
std::string ToNativePath(const KVString& storedPath);
