// Array.prototype.KVRemoveElement, KVSearch and KVGetAmount, called from a movie's script.
#include <gtest/gtest.h>

#include "tests/model/presentation/extensions/ExtensionTestPlayer.h"
#include "tests/model/presentation/extensions/ScriptExtensionCase.h"

namespace kvtest {
namespace {

const ScriptExtensionCase kCases[] = {
    {"SearchAndAmount",
     "var a = [5, 7, 5];"
     "trace(a.KVSearch(5)); trace(a.KVGetAmount(5)); trace(a.KVGetAmount(9)); trace(a.KVSearch(9));",
     {"0", "2", "0", "undefined"}},
    {"RemoveElementTruncatesAndIgnoresOutsideIndexes",
     "var a = [5, 7, 5]; a.KVRemoveElement(3); a.KVRemoveElement(-1); a.KVRemoveElement('x'); trace(a);"
     "a.KVRemoveElement(1); trace(a + ' ' + a.length);"
     "var b = [1, 2, 3]; b.KVRemoveElement(1.9); trace(b);",
     {"5,7,5", "5,5 2", "1,3"}},
    // Numbers match within 1e-5; a text never equals a number.
    {"EqualityOfNumbersAndTexts",
     "var a = [5, 7]; trace(a.KVSearch('7')); trace(a.KVSearch(7.000001)); trace(a.KVGetAmount(7.0001));"
     "var t = ['x', true, null]; trace(t.KVSearch('x')); trace(t.KVSearch(1)); trace(t.KVSearch(true));",
     {"undefined", "1", "0", "0", "undefined", "1"}},
    {"ObjectsEqualOnlyThemselves",
     "var o = {}; var a = [{}, o, o]; trace(a.KVSearch(o)); trace(a.KVGetAmount(o)); trace(a.KVGetAmount({}));",
     {"1", "2", "0"}},
    {"EmptySlotsEqualNothing",
     "var h = []; h[3] = 5; trace(h.KVGetAmount(undefined)); trace(h.KVSearch(5));",
     {"0", "3"}},
    {"WithoutArgumentsNothingHappens",
     "var a = [1, 2]; trace(a.KVSearch()); trace(a.KVGetAmount()); a.KVRemoveElement(); trace(a);",
     {"undefined", "undefined", "1,2"}},
    {"OtherThisObjectsAreLeftAlone",
     "var o = {length: 2, s: Array.prototype.KVSearch, n: Array.prototype.KVGetAmount};"
     "o[0] = 4; trace(o.s(4)); trace(o.n(4)); trace([1, o.n(1), 3]);",
     {"undefined", "undefined", "1,undefined,3"}},
};

class ArrayExtension : public testing::TestWithParam<ScriptExtensionCase> {};

TEST_P(ArrayExtension, TracesAsExpected)
{
    EXPECT_EQ(RunExtensionScript(GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrayExtension, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ScriptExtensionCase>& info) { return CaseName(info.param); });

} // namespace
} // namespace kvtest
