// "KVPresentationPointPicker": a strip of stop snapshots at the foot of the stage from which the
// viewer picks the stop to go to (Enter) or closes (Escape); the arrow keys move the choice.
dynamic class sample.PointPicker extends MovieClip
{
    static var kThumbWidth:Number = 128;
    static var kThumbHeight:Number = 96;
    static var kGap:Number = 14;

    var mBase:Object;
    var mSelectedPP:Object;
    var mStops:Array;
    var mStrip:MovieClip;
    var mKeys:Object;

    function PointPicker()
    {
        mBase = null;
        mSelectedPP = null;
        mStops = [];
        _visible = false;
        var picker:sample.PointPicker = this;
        mKeys = {onKeyDown: function() { picker.OnKey(Key.getCode()); }};
    }

    function SetBasePresentationPoint(stop:Object):Void
    {
        mBase = stop;
    }

    // Lists the stops after the base (or, for nested stops, those below the current one).
    function Show(nested:Boolean):Void
    {
        mStops = [];
        var first:Object = mBase;
        if (nested && mSelectedPP != null && mSelectedPP.mLayoutList.length > 1)
            first = mSelectedPP.mLayoutList[1];
        else if (first != null && first.mNext != null)
            first = first.mNext;
        for (var stop:Object = first; stop != null && mStops.length < 200; stop = stop.mNext)
            mStops.push(stop);
        Build();
        _visible = true;
        Key.addListener(mKeys);
    }

    function Hide():Void
    {
        _visible = false;
        Key.removeListener(mKeys);
        mStrip.removeMovieClip();
    }

    function SetCurrentPP(stop:Object):Void
    {
        mSelectedPP = stop;
        Highlight();
    }

    function OnKey(code:Number):Void
    {
        var index:Number = IndexOf(mSelectedPP);
        if (code == Key.RIGHT && index + 1 < mStops.length)
            SetCurrentPP(mStops[index + 1]);
        else if (code == Key.LEFT && index > 0)
            SetCurrentPP(mStops[index - 1]);
    }

    private function IndexOf(stop:Object):Number
    {
        for (var i:Number = 0; i < mStops.length; ++i)
            if (mStops[i] == stop)
                return i;
        return -1;
    }

    private function Build():Void
    {
        mStrip.removeMovieClip();
        mStrip = createEmptyMovieClip("mStrip", 1);
        var count:Number = mStops.length;
        var width:Number = count * kThumbWidth + (count + 1) * kGap;
        var stageWidth:Number = Stage.width > 0 ? Stage.width : 800;
        var stageHeight:Number = Stage.height > 0 ? Stage.height : 600;
        var left:Number = Math.max(kGap, (stageWidth - width) / 2);
        sample.Draw.Rounded(mStrip, left - kGap, stageHeight - kThumbHeight - 3 * kGap, width + kGap,
                            kThumbHeight + 2 * kGap, 14, sample.Draw.kNavy, 88);
        var picker:sample.PointPicker = this;
        for (var i:Number = 0; i < count; ++i) {
            var thumb:MovieClip = mStrip.createEmptyMovieClip("mThumb" + i, 10 + i);
            thumb._x = left + i * (kThumbWidth + kGap);
            thumb._y = stageHeight - kThumbHeight - 2 * kGap;
            sample.Draw.Rect(thumb, 0, 0, kThumbWidth, kThumbHeight, sample.Draw.kPaper, 100);
            var shot:MovieClip = thumb.attachMovie("__KVPP-" + mStops[i].mPointID, "mShot", 1);
            if (shot != undefined) {
                var scale:Number = Math.min(kThumbWidth / shot._width, kThumbHeight / shot._height) * 100;
                shot._xscale = shot._yscale = scale;
            }
            thumb.mStop = mStops[i];
            thumb.onRelease = function() { picker.SetCurrentPP(this.mStop); };
        }
        Highlight();
    }

    private function Highlight():Void
    {
        for (var i:Number = 0; i < mStops.length; ++i) {
            var frame:MovieClip = mStrip["mThumb" + i].createEmptyMovieClip("mFrame", 2);
            var chosen:Boolean = mStops[i] == mSelectedPP;
            frame.lineStyle(chosen ? 4 : 1, chosen ? sample.Draw.kCoral : sample.Draw.kWhite, chosen ? 100 : 60);
            sample.Draw.RoundedPath(frame, 0, 0, kThumbWidth, kThumbHeight, 4);
        }
    }
}
