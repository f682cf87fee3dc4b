// Texts of action records as the movie's version reads them.
#pragma once

#include <string_view>

#include "core/string/KVString.h"

// Movies before version 6 hold the ANSI code page's bytes, later ones UTF-8.
KVString DecodeActionText(std::string_view bytes, int swfVersion);
