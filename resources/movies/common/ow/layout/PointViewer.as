// The stop viewer of the self-running layouts: shows a stop's snapshot fitted to its area and
// tells the program which stop is current.
import ow.ui.Palette;
import ow.ui.Text;

class ow.layout.PointViewer extends MovieClip {
    static var SYMBOL:String = "OWPointViewer";
    // The program exports every stop's snapshot under these names followed by the stop's id.
    static var LARGE_PREFIX:String = "__KVPPV-";
    static var SMALL_PREFIX:String = "__KVPP-";

    var mAreaWidth:Number;
    var mAreaHeight:Number;
    var mBasePoint:Object;
    var mCurrentPoint:Object;
    var mSnapshot:MovieClip;
    // Called with the current stop's place (1-based) and the length of the base stop's chain.
    var mOnChange:Function;

    static function register():Void {
        Object.registerClass(SYMBOL, PointViewer);
    }

    static function create(parent:MovieClip, w:Number, h:Number) {
        var viewer = parent.attachMovie(SYMBOL, "mPPViewer", 2, {mAreaWidth: w, mAreaHeight: h});
        viewer.showEmpty();
        return viewer;
    }

    function PointViewer() {
        mBasePoint = null;
        mCurrentPoint = null;
        mOnChange = null;
    }

    function SetBasePresentationPoint(point:Object):Void {
        mBasePoint = point;
        SetCurrentPP(point, false);
    }

    // The second argument asks for a transition; stops change at once here.
    function SetCurrentPP(point:Object, animate:Boolean):Void {
        if (point == null || point == undefined)
            return;
        var old:Object = mCurrentPoint;
        mCurrentPoint = point;
        show(point);
        if (mOnChange != null) {
            var place:Array = locate(point);
            mOnChange(place[0], place[1]);
        }
        _root.OnPointChanged(point, old);
    }

    // The stop's place along the base stop's next links and the chain's length; place 0 when the
    // stop is not on the chain.
    function locate(point:Object):Array {
        var place:Number = 0;
        var count:Number = 0;
        for (var at:Object = mBasePoint; at != null && at != undefined && count < 100000; at = at.mNext) {
            ++count;
            if (at == point)
                place = count;
        }
        return [place, count];
    }

    function GetCurrentPP():Object {
        return mCurrentPoint;
    }

    function show(point:Object):Void {
        mSnapshot.removeMovieClip();
        this["mEmpty"].removeTextField();
        var id:String = String(point.mPointID);
        var clip:MovieClip = attachMovie(LARGE_PREFIX + id, "mSnapshot", 1);
        if (clip == undefined)
            clip = attachMovie(SMALL_PREFIX + id, "mSnapshot", 1);
        if (clip == undefined || clip._width <= 0 || clip._height <= 0) {
            clip.removeMovieClip();
            showEmpty();
            return;
        }
        var scale:Number = Math.min(mAreaWidth / clip._width, mAreaHeight / clip._height);
        clip._xscale = clip._yscale = scale * 100;
        clip._x = (mAreaWidth - clip._width) / 2;
        clip._y = (mAreaHeight - clip._height) / 2;
    }

    function showEmpty():Void {
        var field:TextField = Text.label(this, "mEmpty", 3, 0, mAreaHeight / 2 - 14, mAreaWidth, 28, 16,
                                         Palette.MUTED, false, "center");
        field.text = "Nothing to show yet";
    }
}
