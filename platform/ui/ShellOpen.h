// Opening addresses with the desktop's handlers: web pages in the browser, local help pages.
#pragma once

#include <string>

namespace kvp {

// True for an http or https address.
bool IsWebAddress(const std::string& address);
// Opens an http or https address in the desktop's browser; other schemes are refused (false).
bool OpenWebAddress(const std::string& address);
// Opens a file:/// address of a local file; other schemes are refused (false).
bool OpenLocalPage(const std::string& address);

} // namespace kvp
