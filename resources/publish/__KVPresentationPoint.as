// A stop of the published presentation; the generated scene classes extend it and fill its
// members in their constructors.
dynamic class __KVPresentationPoint
{
    var mPointID:String = "";
    var mNext:__KVPresentationPoint = null;
    var mPrev:__KVPresentationPoint = null;
    var mAutoPlayDelay:Number = 4294967295;
    var mActorState:Array = [];
    var mLayoutList:Array = [];
    var mActionList:Array = [];
    var mMaxLayoutChildren:Number = 0;

    function __KVPresentationPoint()
    {
    }

    // The first stop of the first nested chain, or null.
    function GetFirstChild():__KVPresentationPoint
    {
        return mLayoutList.length > 1 ? mLayoutList[1] : null;
    }

    // The stop waits for the viewer: the generator writes the unset delay as 4294967295.
    function WaitsForViewer():Boolean
    {
        return mAutoPlayDelay == undefined || mAutoPlayDelay < 0 || mAutoPlayDelay >= 4294967295;
    }

    // The longest chain below each stop of this chain: the stops after it along the next links,
    // or a nested chain; 0 for a stop without nested stops, as in the preview.
    function UpdateChainLengths():Void
    {
        mMaxLayoutChildren = 0;
        var seen:Number = 0;
        for (var stop:__KVPresentationPoint = this; stop != null && seen < 100000; stop = stop.mNext) {
            ++seen;
            if (stop.mLayoutList.length <= 1)
                continue;
            var longest:Number = 0;
            for (var k:Number = 0; k < stop.mLayoutList.length; ++k) {
                var count:Number = 0;
                var child:__KVPresentationPoint = k == 0 ? stop.mNext : stop.mLayoutList[k];
                if (k > 0 && child != null)
                    child.UpdateChainLengths();
                for (var c:__KVPresentationPoint = child; c != null && count < 100000; c = c.mNext)
                    ++count;
                if (count > longest)
                    longest = count;
            }
            stop.mMaxLayoutChildren = longest;
        }
    }
}
