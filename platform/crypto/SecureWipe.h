// Overwriting secrets in memory in a way the compiler does not drop.
#pragma once

#include <cstddef>

namespace kvp {

void SecureWipe(void* data, size_t size);

} // namespace kvp
