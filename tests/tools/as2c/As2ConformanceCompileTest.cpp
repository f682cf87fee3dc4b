// Every ActionScript source of the shared conformance cases compiles, except those listed with a
// reason in conformance-compile-failures.txt, which must fail.
#include "tests/tools/as2c/As2TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kvtest {
namespace {

// case name -> reason
std::map<std::string, std::string> ExpectedFailures()
{
    std::map<std::string, std::string> failures;
    std::ifstream in(OW_AS2C_CONFORMANCE_FAILURES);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        failures[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return failures;
}

// case name -> SWF version, from cases.tsv
std::map<std::string, int> CaseVersions(const std::filesystem::path& folder)
{
    std::map<std::string, int> versions;
    std::ifstream in(folder / "cases.tsv");
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string name, frames, ticks, version;
        std::getline(fields, name, '\t');
        std::getline(fields, frames, '\t');
        std::getline(fields, ticks, '\t');
        std::getline(fields, version, '\t');
        versions[name] = version.empty() ? 8 : std::stoi(version);
    }
    return versions;
}

TEST(As2Conformance, EverySourceCompilesOrIsAnExpectedFailure)
{
    std::filesystem::path folder = std::filesystem::path(OW_SHARED_CONFORMANCE_DIR) / "avm1";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no conformance cases at " << folder.string() << " (../shared is not beside the project)";
    std::map<std::string, std::string> expected = ExpectedFailures();
    std::map<std::string, int> versions = CaseVersions(folder);
    int compiled = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::path source = entry.path() / "test.as";
        if (!std::filesystem::is_regular_file(source))
            continue;
        std::string name = entry.path().filename().string();
        kvtools::As2CompileOptions options;
        options.swfVersion = versions.count(name) ? versions[name] : 8;
        kvtools::As2CompiledScript script;
        std::string error;
        bool ok = kvtools::As2Compiler(options).CompileFile(source.string(), script, error);
        if (expected.count(name)) {
            EXPECT_FALSE(ok) << name << " is listed as failing (" << expected[name] << ") but compiles";
            continue;
        }
        EXPECT_TRUE(ok) << error;
        compiled += ok ? 1 : 0;
    }
    EXPECT_GT(compiled, 0);
}

} // namespace
} // namespace kvtest
