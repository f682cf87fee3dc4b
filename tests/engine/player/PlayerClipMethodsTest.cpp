// Clip methods as scripts see them: bounds of drawn paths, points converted between spaces, masks,
// depths and the frame of a clip made by script.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/script/CompiledScriptRun.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

Lines RunSource(const char* source)
{
    const kvtools::As2CompiledScript script = CompileScriptSource(8, source);
    TestMovie movie(1);
    auto* block = new KVRenderDoAction();
    block->EnableUndo();
    block->SetActionBytes(script.frameActions.data(), static_cast<uint32_t>(script.frameActions.size()));
    movie.root->GetFrame(0)->AddTag(block);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    return host.Take();
}

constexpr const char* kShowBounds =
    "function show(c) { var b = c.getBounds(c); trace(b.xMin + ' ' + b.yMin + ' ' + b.xMax + ' ' + b.yMax); }"
    "var c;";

struct DrawnCase {
    const char* what;
    const char* drawing; // statements on the fresh clip c
    const char* bounds;  // xMin yMin xMax yMax
};

TEST(PlayerClipMethodsTest, DrawnBoundsHoldHalfEachStrokeAndTheCurvesTrueExtent)
{
    const DrawnCase cases[] = {
        {"hairline adds nothing", "c.lineStyle(0); c.lineTo(10, 0);", "0 0 10 0"},
        {"half of an odd width in twips rounds down", "c.lineStyle(0.15); c.lineTo(10, 0);", "-0.05 -0.05 10.05 0.05"},
        {"widths stop at 255", "c.lineStyle(300); c.lineTo(10, 0);", "-127.5 -127.5 137.5 127.5"},
        {"a curve reaches half way to its control point",
         "c.beginFill(0xFF); c.curveTo(50, 40, 100, 0); c.curveTo(120, -30, 0, 0); c.endFill();",
         "0 -15 102.85 20"},
        {"curve extents truncate toward zero", "c.lineStyle(4); c.curveTo(-30, 20, 10, 0);", "-14.85 -2 12 12"},
        // A joined segment widens only its end; the start of a path takes the style in force when
        // the first segment is drawn.
        {"a wider stroke later leaves the joined start alone",
         "c.lineStyle(2); c.lineTo(10, 0); c.lineStyle(8); c.lineTo(10, 10);", "-1 -1 14 14"},
        {"a path start takes the later style", "c.lineStyle(2); c.moveTo(5, 5); c.lineStyle(10); c.lineTo(10, 5);",
         "0 0 15 10"},
        {"a moved pen starts a new widened path", "c.lineStyle(1); c.lineTo(10, 0); c.moveTo(-50, -50); c.lineTo(5, 0);",
         "-50.5 -50.5 10.5 0.5"},
        {"no stroke, no widening", "c.lineStyle(4); c.moveTo(30, 30); c.lineStyle(); c.lineTo(60, 60);",
         "30 30 60 60"},
        {"clear starts over at the origin", "c.lineStyle(4); c.lineTo(10, 0); c.clear(); c.lineTo(20, 20);",
         "0 0 20 20"},
        // One short of the lowest twip value, which marks bounds that are not set.
        {"coordinates beyond the twip range stop at its ends", "c.moveTo(-Infinity, 1e12); c.lineTo(2147483648, 0);",
         "-107374182.35 0 107374182.35 107374182.35"},
        {"a stroke at the end of the range widens no further",
         "c.lineStyle(1); c.moveTo(Infinity, 0); c.lineTo(0, 0); c.curveTo(-1e10, 0, 0, 10);",
         "-53687091.65 -0.5 107374182.35 10.5"},
    };
    for (const DrawnCase& c : cases) {
        const std::string source = std::string(kShowBounds) + "c = _root.createEmptyMovieClip('c', 1);" + c.drawing +
                                   "show(c); trace(c._width + ' ' + c._height);";
        const Lines traces = RunSource(source.c_str());
        ASSERT_EQ(traces.size(), 2u) << c.what;
        EXPECT_EQ(traces[0], c.bounds) << c.what;
    }
    // _width and _height measure the same extent, across the whole twip range too.
    EXPECT_EQ(RunSource("var c = _root.createEmptyMovieClip('c', 1); c.lineStyle(1.5); c.lineTo(10, 0);"
                        "trace(c._width + ' ' + c._height);"
                        "c.clear(); c.moveTo(-1e10, 0); c.lineTo(1e10, 5); trace(c._width + ' ' + c._height);"),
              (Lines{"11.5 1.5", "214748364.7 5"}));
}

TEST(PlayerClipMethodsTest, PointsConvertInTwipsBeyondTheFixedPointRange)
{
    const Lines traces = RunSource(
        "var c = _root.createEmptyMovieClip('c', 1); c._x = 10; c._y = 20;"
        "var xs = [1.5, 2000, 100000, -2000, 0.04, -0.06, 1e9];"
        "for (var i = 0; i < xs.length; i++) {"
        "  var p = {x: xs[i], y: xs[i]}; c.localToGlobal(p); var q = {x: xs[i], y: xs[i]}; c.globalToLocal(q);"
        "  trace(p.x + ',' + p.y + ' ' + q.x + ',' + q.y); }"
        "c._xscale = 150; c._rotation = 30; var r = {x: 0, y: 0}; c.globalToLocal(r); trace(r.x + ',' + r.y);");
    EXPECT_EQ(traces, (Lines{"11.5,21.5 -8.5,-18.5", "2010,2020 1990,1980", "100010,100020 99990,99980",
                             "-1990,-1980 -2010,-2020", "10,20 -10,-20", "9.95,19.95 -10.05,-20.05",
                             // Beyond 32 bits a coordinate is the lowest integer; the offset wraps.
                             "-107374172.4,-107374162.4 107374172.4,107374162.4", "-12.45,-12.3"}));
}

TEST(PlayerClipMethodsTest, ThePointerTakesWholePixelsThroughSinglePrecisionInverses)
{
    // The pointer rests at the stage's origin: the clip's placement is taken to whole pixels
    // (12.5 to 12, half to even) before its turn and scale are undone; a flattened clip gives
    // the stage pixels as they are; nested clips compose their factors in single precision.
    const Lines traces = RunSource(
        "function box(n, d, x, y, xs, ys, r) { var c = createEmptyMovieClip(n, d);"
        "  c._x = x; c._y = y; c._xscale = xs; c._yscale = ys; c._rotation = r; return c; }"
        "var a = box('a', 1, 12.5, 7, 150, 100, 30); var f = box('f', 2, 20, 20, 0, 100, 0);"
        "var t = box('t', 3, 33.3, -4.15, 77, 130, -60);"
        "var n = t.createEmptyMovieClip('n', 1); n._x = 11.35; n._y = -3.2; n._rotation = 25; n._xscale = 140;"
        "var m = n.createEmptyMovieClip('m', 1); m._x = 4.4; m._y = 9.95; m._rotation = -70; m._yscale = 55;"
        "var list = [a, f, t, n, m];"
        "for (var i = 0; i < list.length; i++) { var p = {x: 13.35, y: 17.7}; list[i].globalToLocal(p);"
        "  var q = {x: 13.35, y: 17.7}; list[i].localToGlobal(q);"
        "  trace(list[i]._xmouse + ',' + list[i]._ymouse + ' ' + p.x + ',' + p.y + ' ' + q.x + ',' + q.y); }");
    EXPECT_EQ(traces, (Lines{"-9.25,-0.05 4.05,8.85 21,32.35", "0,0 13.35,17.7 20,37.7",
                             "-25.95,-20.45 -37.55,-4.9 58.35,-1.55", "-29.7,0.35 -32.15,19.15 64.65,-4.55",
                             "-2.25,-64.55 -21.15,-56.75 55.6,-21.55"}));
}

TEST(PlayerClipMethodsTest, AClipReplacedAtItsDepthByScriptIsGoneAtOnce)
{
    // Its references read nothing and its onUnload is not called, whether a duplicate, a new
    // clip or an attached one takes the depth; swapping depths replaces nothing.
    const Lines traces = RunSource(
        "function show(r) { return typeof r + ' [' + r._name + '] ' + r.mark; }"
        "var made = createEmptyMovieClip('made', 1);"
        "var a = createEmptyMovieClip('a', 30); a.mark = 'a'; a.onUnload = function () { trace('unload a'); };"
        "made.duplicateMovieClip('over', 30); trace(show(a) + ' ' + show(_root.a) + ' ' + show(over));"
        "var b = createEmptyMovieClip('b', 31); b.mark = 'b'; createEmptyMovieClip('b2', 31); trace(show(b));"
        "var d = createEmptyMovieClip('d', 32); d.mark = 'd'; var e = createEmptyMovieClip('e', 33);"
        "e.swapDepths(32); trace(show(d) + ' ' + d.getDepth());");
    EXPECT_EQ(traces, (Lines{"movieclip [undefined] undefined movieclip [undefined] undefined movieclip [over] undefined",
                             "movieclip [undefined] undefined", "movieclip [d] d 33"}));
}

TEST(PlayerClipMethodsTest, PointsWithoutTwoNumbersStayAsGiven)
{
    const Lines traces = RunSource(
        "var c = _root.createEmptyMovieClip('c', 1); c._x = 10;"
        "var ps = [{x: 5, y: '7'}, {x: 5}, {y: 5}, {x: true, y: 1}, {x: null, y: 1}];"
        "for (var i = 0; i < ps.length; i++) { c.localToGlobal(ps[i]); trace(ps[i].x + ',' + ps[i].y); }"
        "var f = _root.createEmptyMovieClip('f', 2); f._xscale = 0; var p = {x: 5, y: 6}; f.globalToLocal(p);"
        "trace(p.x + ',' + p.y);");
    EXPECT_EQ(traces, (Lines{"5,7", "5,undefined", "undefined,5", "true,1", "null,1", "5,6"}));
}

TEST(PlayerClipMethodsTest, SetMaskAnswersWhetherTheValueCouldMask)
{
    const Lines traces = RunSource(
        "var c = _root.createEmptyMovieClip('c', 1); var m = _root.createEmptyMovieClip('m', 2);"
        "var gone = _root.createEmptyMovieClip('g', 3); gone.removeMovieClip();"
        "trace(c.setMask(m) + ' ' + c.setMask(null) + ' ' + c.setMask() + ' ' + c.setMask('m'));"
        "trace(c.setMask(7) + ' ' + c.setMask('nothing') + ' ' + c.setMask({}) + ' ' + c.setMask(gone));");
    EXPECT_EQ(traces, (Lines{"true true undefined true", "false false false false"}));
}

TEST(PlayerClipMethodsTest, AnyValueNamesAPathForHitTestAndSetMask)
{
    // A number is the text of a child's name: hitTest walks it from the clip, setMask from the
    // clip whose script runs; setMask's further arguments change nothing.
    const Lines traces = RunSource(
        "var q = _root.createEmptyMovieClip('q', 2);"
        "q.beginFill(0); q.moveTo(0, 0); q.lineTo(50, 0); q.lineTo(50, 50); q.lineTo(0, 50); q.endFill();"
        "q.createTextField('1', 2, 0, 0, 10, 10);"
        "trace(q.hitTest(1) + ' ' + q.hitTest(2) + ' ' + q.hitTest(true) + ' ' + q.hitTest(5, Infinity) + ' ' +"
        "      q.hitTest(5, 5));"
        "_root.createTextField('7', 20, 0, 0, 10, 10);"
        "trace(q.setMask(7) + ' ' + q.setMask(7, 3) + ' ' + q.setMask(1) + ' ' + q.setMask(null, 2));");
    EXPECT_EQ(traces, (Lines{"true false false false true", "true true false true"}));
}

TEST(PlayerClipMethodsTest, FieldsAndDuplicatesTakeMissingArgumentsAsUndefined)
{
    const Lines traces = RunSource(
        "var c = _root.createEmptyMovieClip('c', 1);"
        "c.createTextField(); trace(typeof c['undefined'] + ' ' + c['undefined'].getDepth());"
        // A field's position is whole pixels; its depth stops at the ends of the 32-bit range.
        "c.createTextField('n', '12', 2.5, -3.7, 30.9, 40); trace(c.n.getDepth() + ' ' + c.n._x + ',' + c.n._y);"
        "c.createTextField('top', Infinity); c.createTextField('low', -4294967297);"
        "trace(c.top.getDepth() + ' ' + c.low.getDepth());"
        // A duplicate needs a name; its depth defaults to 0, replacing what is there.
        "var d = c.createEmptyMovieClip('d', 5);"
        "trace(typeof d.duplicateMovieClip() + ' ' + typeof d.duplicateMovieClip('e'));"
        "trace(c.e.getDepth() + ' ' + c.d.getDepth());"
        "d.duplicateMovieClip(7); trace(typeof c['7'] + ' ' + typeof c.e);");
    EXPECT_EQ(traces, (Lines{"object 0", "12 2,-3", "2147483647 -2147483648", "undefined movieclip", "0 5",
                             "movieclip undefined"}));
}

TEST(PlayerClipMethodsTest, ARemovedClipThatNothingStandsForMakesABareObject)
{
    // With new too: not the object being made, which would have Object's prototype.
    const Lines traces = RunSource(
        "var c = _root.createEmptyMovieClip('gone', 50); c.removeMovieClip();"
        "var o = new Object(c);"
        "trace(typeof o + ' ' + (o === c) + ' ' + (o.__proto__ === Object.prototype) + ' ' + typeof Object(c).toString);"
        "_root.createEmptyMovieClip('gone', 51); trace(typeof new Object(c) + ' ' + new Object(c)._name);");
    EXPECT_EQ(traces, (Lines{"object false false undefined", "movieclip gone"}));
}

TEST(PlayerClipMethodsTest, SwapDepthsTakesNumbersAsDepthsAndTextsAsPaths)
{
    const Lines traces = RunSource(
        "var a = _root.createEmptyMovieClip('a', 10); var b = _root.createEmptyMovieClip('b', 20);"
        "var gone = _root.createEmptyMovieClip('g', 30); gone.removeMovieClip();"
        "a.swapDepths('12'); a.swapDepths(true); a.swapDepths(gone); a.swapDepths({}); trace(a.getDepth());"
        "a.swapDepths('b'); trace(a.getDepth() + ' ' + b.getDepth());"
        "a.swapDepths(4294967297); trace(a.getDepth()); trace(_root.getDepth());");
    // A level root's depth reads 16384 below its level number.
    EXPECT_EQ(traces, (Lines{"10", "20 10", "1", "-16384"}));
}

TEST(PlayerClipMethodsTest, AClipMadeByScriptHasOneEmptyFrameThatAnySeekReaches)
{
    const Lines traces = RunSource(
        "function fresh(n) { return _root.createEmptyMovieClip(n, _root.getNextHighestDepth()); }"
        "var a = fresh('a'); trace(a._currentframe + ' ' + a._totalframes); a.play(); a.stop(); trace(a._currentframe);"
        "a.prevFrame(); trace(a._currentframe); a.nextFrame(); trace(a._currentframe); a.nextFrame(); trace(a._currentframe);"
        "var b = fresh('b'); b.gotoAndStop(9); trace(b._currentframe);"
        "var c = fresh('c'); c.gotoAndPlay(0); c.gotoAndStop('nolabel'); trace(c._currentframe);");
    EXPECT_EQ(traces, (Lines{"0 1", "0", "0", "1", "1", "1", "0"}));
}

} // namespace
} // namespace kvtest
