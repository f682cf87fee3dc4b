// The player's control bar of a published movie: back and forward buttons at the stage's
// lower right, shown when the presentation asks for player controls.
class __KVPlayerControls
{
    var mBar:MovieClip;
    var mBack:MovieClip;
    var mForward:MovieClip;
    var mPlayer:__KVPublishPlayer;

    function __KVPlayerControls(root:MovieClip, player:__KVPublishPlayer, depth:Number)
    {
        mPlayer = player;
        // Not named after the class: a clip on the root would hide the class from the scope chain.
        mBar = root.createEmptyMovieClip("__KVControlBar", depth);
        var g:MovieClip = mBar;
        g.beginFill(0x1F2A44, 70);
        Rounded(g, 0, 0, 76, 32, 10);
        g.endFill();
        mBack = MakeButton(-1, 8);
        mForward = MakeButton(1, 44);
        mBar._x = Stage.width - 88;
        mBar._y = Stage.height - 44;
    }

    private static function Rounded(g:MovieClip, x:Number, y:Number, w:Number, h:Number, r:Number):Void
    {
        g.moveTo(x + r, y);
        g.lineTo(x + w - r, y);
        g.curveTo(x + w, y, x + w, y + r);
        g.lineTo(x + w, y + h - r);
        g.curveTo(x + w, y + h, x + w - r, y + h);
        g.lineTo(x + r, y + h);
        g.curveTo(x, y + h, x, y + h - r);
        g.lineTo(x, y + r);
        g.curveTo(x, y, x + r, y);
    }

    // A triangle pointing left (-1) or right (1).
    private function MakeButton(direction:Number, x:Number):MovieClip
    {
        var b:MovieClip = mBar.createEmptyMovieClip(direction < 0 ? "mBack" : "mForward", direction < 0 ? 1 : 2);
        b._x = x;
        b._y = 6;
        b.beginFill(0xFFFFFF, 0);
        b.moveTo(0, 0);
        b.lineTo(24, 0);
        b.lineTo(24, 20);
        b.lineTo(0, 20);
        b.endFill();
        b.beginFill(0xF7F4EE, 100);
        var tip:Number = direction < 0 ? 5 : 19;
        var base:Number = direction < 0 ? 19 : 5;
        b.moveTo(base, 3);
        b.lineTo(tip, 10);
        b.lineTo(base, 17);
        b.endFill();
        var player:__KVPublishPlayer = mPlayer;
        b.onRelease = function() {
            player.IgnoreMouseClick();
            var stop:Object = player.GetCurrentStop();
            player.GoTo(direction < 0 ? stop.mPrev : stop.mNext);
        };
        return b;
    }

    function Update(stop:Object):Void
    {
        mBack._alpha = stop.mPrev != null ? 100 : 35;
        mForward._alpha = stop.mNext != null ? 100 : 35;
    }
}
