// Corner cases of target paths that mix '/', ':' and '.', read as values and named by tellTarget.
#include <gtest/gtest.h>

#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

struct PathCase {
    const char* path;
    const char* read;   // what the path reads as a value
    const char* target; // the _name of the clip tellTarget reaches ("undefined": none)
};

const PathCase kPathCases[] = {
    {"_root/clip1/clip2/_parent", "_level0.clip1", "clip1"},
    {"clip1.clip2.clip3/:clip4", "clip4 var", "clip4"},
    {"clip1.clip2.clip3/clip4:", "undefined", "clip4"},
    // A doubled colon at the end names nothing.
    {"clip1.clip2.clip3/clip4::", "undefined", "undefined"},
    // Leading and repeated colons, and dotted names before the first slash.
    {"::::clip1.:::clip2/:::clip3:clip4", "clip4 var", "clip4"},
    {"::::clip1.:::clip2/:::clip3::clip4", "clip4 var", "clip4"},
    {"::::clip1.:::clip2/:::clip3:::clip4", "undefined", "clip4"},
    // The same without a slash: the variable's target may not end in a doubled colon.
    {"clip1:clip2", "clip2 var", "clip2"},
    {"clip1::clip2", "clip2 var", "clip2"},
    {"clip1:::clip2", "undefined", "clip2"},
    {"clip1.clip2.clip3:::clip4", "undefined", "clip4"},
    // ":.." is the parent, with or without a slash; a dot right after it joins the next name of a target.
    {"_root:clip1:clip2:_parent:../clip1/clip2", "undefined", "clip2"},
    {"_root:clip1.clip2:_parent:../clip1.clip2", "clip2 var", "undefined"},
    {"_root:clip1:clip2:...clip2", "clip2 var", "undefined"},
    {"_root:clip1:clip2/...clip2", "clip2 var", "undefined"},
    {"_root:clip1:clip2...clip2", "undefined", "undefined"},
    // Read as a value, a slash path does not step back through "..".
    {"clip1/clip2/../clip2/clip3", "undefined", "clip3"},
    {"clip1/clip2/clip3/..", "undefined", "clip2"},
};

// tellTarget(name)
void SetTarget(ActionAssembler& a, const std::string& name)
{
    std::vector<uint8_t> payload(name.begin(), name.end());
    payload.push_back(0);
    a.Raw("SetTarget", payload);
}

TEST(ScriptPathSyntaxTest, MixedSeparatorsReadAndTargetAsRecorded)
{
    // _level0.clip1.clip2.clip3.clip4, with variables named after the children on clip1 and clip3.
    TestMovie movie(1);
    KVRenderSpriteDef* clip1 = movie.NewSprite(1, 1);
    KVRenderSpriteDef* clip2 = movie.NewSprite(2, 1);
    KVRenderSpriteDef* clip3 = movie.NewSprite(3, 1);
    movie.NewSprite(4, 1);
    TestMovie::Place(clip3, 0, 4, 1, "clip4");
    TestMovie::Place(clip2, 0, 3, 1, "clip3");
    TestMovie::Place(clip1, 0, 2, 1, "clip2");
    TestMovie::Place(movie.root, 0, 1, 1, "clip1");
    ActionAssembler script;
    script.Push({Str("clip1/:clip2"), Str("clip2 var")}).Op("SetVariable");
    script.Push({Str("clip1/clip2/clip3:clip4"), Str("clip4 var")}).Op("SetVariable");
    Lines expected;
    for (const PathCase& test : kPathCases) {
        script.Trace(Str(test.path));
        script.TraceVariable(test.path);
        SetTarget(script, test.path);
        script.Push({Str(""), Int(13)}).Op("GetProperty").Op("Trace");
        SetTarget(script, "");
        expected.insert(expected.end(), {test.path, test.read, test.target});
    }
    TestMovie::Script(movie.root, 0, script);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    EXPECT_EQ(host.Take(), expected);
}

} // namespace
} // namespace kvtest
