// Reads a source file whole, refusing files too large to be a script.
#pragma once

#include <string>

namespace kvtools {

// True with the file's bytes in `text`; false with a message naming the file in `error`.
bool As2ReadSourceFile(const std::string& path, std::string& text, std::string& error);

} // namespace kvtools
