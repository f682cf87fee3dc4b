// A presentation player makes a version group's built-ins only when a movie of that group comes;
// a group made after the other must be the same as one made first, the player's and the
// presentation's additions included.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "presentation/player/KVPresentationRenderer.h"
#include "script/value/KVRenderActionVariable.h"
#include "tools/as2c/As2Compiler.h"
#include "tools/as2c/As2MovieWriter.h"

namespace kvtest {
namespace {

std::vector<uint8_t> EmptyMovie(int version)
{
    kvtools::As2CompileOptions options;
    options.swfVersion = version;
    kvtools::As2Compiler compiler(options);
    kvtools::As2CompiledScript script;
    std::string error;
    EXPECT_TRUE(compiler.CompileSource("main.as", "var x = 1;", script, error)) << error;
    kvtools::As2MovieOptions movieOptions;
    movieOptions.swfVersion = version;
    std::vector<uint8_t> movie;
    EXPECT_TRUE(kvtools::As2WriteMovie(script, movieOptions, movie, error)) << error;
    return movie;
}

// Every member reachable from an object a few levels down, one line each: its path, flags and
// type. Objects met again are named by the path they were first met at, so the shape of the
// graph shows as well as its members.
void Describe(KVRenderActionObject& object, const std::string& path, int depth,
              std::vector<std::pair<const KVRenderActionObject*, std::string>>& seen, std::vector<std::string>& out)
{
    for (KVRenderActionVariable* member = object.GetFirstMember(); member; member = member->GetNext()) {
        KVRenderActionObject& value = member->GetValue();
        std::string line = path + "." + member->GetName().ToUtf8() + " flags " +
                           std::to_string(member->GetMemberFlags()) + " type " +
                           std::to_string(value.Dereference()->GetType());
        KVRenderActionObject* target = value.IsReference() ? value.Dereference() : nullptr;
        // The objects all groups share belong to the group made first; only their names count.
        const std::set<std::string> shared{"Key", "Mouse", "Stage", "Selection"};
        if (!target || (path == "_global" && shared.count(member->GetName().ToUtf8()))) {
            out.push_back(line);
            continue;
        }
        auto known = std::find_if(seen.begin(), seen.end(), [&](const auto& entry) { return entry.first == target; });
        if (known != seen.end()) {
            out.push_back(line + " = " + known->second);
            continue;
        }
        const std::string childPath = path + "." + member->GetName().ToUtf8();
        seen.emplace_back(target, childPath);
        out.push_back(line);
        if (depth > 0)
            Describe(*target, childPath, depth - 1, seen, out);
    }
}

std::vector<std::string> DescribeGroup(KVActionRuntime& runtime, int version)
{
    std::vector<std::pair<const KVRenderActionObject*, std::string>> seen;
    std::vector<std::string> out;
    Describe(*runtime.GetGlobalFor(version), "_global", 3, seen, out);
    return out;
}

TEST(VersionGroupBuiltIns, AGroupMadeLateIsTheSameAsOneMadeFirst)
{
    for (int version : {6, 8}) {
        SCOPED_TRACE("version " + std::to_string(version));
        const int group = KVActionRuntime::RealmOf(version);
        const std::vector<uint8_t> movie = EmptyMovie(version);
        const std::vector<uint8_t> other = EmptyMovie(version >= 7 ? 6 : 8);

        KVPresentationRenderer first(0);
        ASSERT_TRUE(first.LoadMovieMemory(movie.data(), movie.size(), 0));
        first.Tick(0, false);
        EXPECT_FALSE(first.GetRuntime().IsRealmBuilt(1 - group));

        KVPresentationRenderer late(0);
        ASSERT_TRUE(late.LoadMovieMemory(other.data(), other.size(), 0));
        late.Tick(0, false);
        ASSERT_FALSE(late.GetRuntime().IsRealmBuilt(group));
        ASSERT_TRUE(late.LoadMovieMemory(movie.data(), movie.size(), 1));
        late.Tick(100, false);
        ASSERT_TRUE(late.GetRuntime().IsRealmBuilt(group));

        const std::vector<std::string> made = DescribeGroup(first.GetRuntime(), version);
        EXPECT_GT(made.size(), 500u);
        EXPECT_EQ(DescribeGroup(late.GetRuntime(), version), made);
    }
}

} // namespace
} // namespace kvtest
