// A temporary folder removed with everything in it when the object goes.
#include "tests/support/TempDir.h"

#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace kvtest {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ow-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace kvtest
