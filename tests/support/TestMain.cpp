// Test environment: no window system, no sound device, a private runtime and configuration folder.
#include "tests/support/TestMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kvtest {
namespace {

std::string MakePrivateFolder(const char* pattern)
{
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    if (!mkdtemp(path.data()))
        return {};
    return path;
}

class PrivateFolders : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_runtime = MakePrivateFolder("ow-runtime-XXXXXX");
        m_config = MakePrivateFolder("ow-config-XXXXXX");
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_runtime, ignored);
        std::filesystem::remove_all(m_config, ignored);
    }

private:
    std::string m_runtime;
    std::string m_config;
};

} // namespace

int RunAllTests(int argc, char** argv, std::initializer_list<RegisterFunction> registrations)
{
    // Each line reaches the log as it is written, so a program stopped at its time limit shows
    // which test it was in.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TZ", "UTC", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PrivateFolders);
    for (RegisterFunction registerClasses : registrations)
        registerClasses();
    return RUN_ALL_TESTS();
}

} // namespace kvtest
