// The about box's picture: the brand and the version texts the program fills in.
import ow.ui.Brand;
import ow.ui.Draw;
import ow.ui.Palette;
import ow.ui.Text;

class Main {
    static function main(root:MovieClip):Void {
        var w:Number = Stage.width;
        var h:Number = Stage.height;
        var card:MovieClip = root.createEmptyMovieClip("mCard", 1);
        Draw.shadedBox(card, 0, 0, w, h, 0, Palette.PANEL_LIGHT, Palette.INK, 100);
        // The mark's stones light up one after another, a slow walk while the box is open.
        var mark:MovieClip = root.createEmptyMovieClip("mMark", 2);
        Brand.mark(mark, 28, 30, 64);
        var glow:MovieClip = root.createEmptyMovieClip("mStep", 3);
        Draw.circle(glow, 0, 0, 10.5, 0xFFFFFF, 100);
        glow._alpha = 0;
        var frame:Number = 0;
        var steps:Array = [[28 + 12.8, 30 + 49.9], [28 + 32, 30 + 33.3], [28 + 51.2, 30 + 15.4]];
        glow.onEnterFrame = function():Void {
            var step:Number = Math.floor(frame / 12) % 4;
            var phase:Number = (frame % 12) / 12;
            if (step < 3) {
                this._x = steps[step][0];
                this._y = steps[step][1];
                this._alpha = 28 * Math.sin(phase * Math.PI);
            } else {
                this._alpha = 0;
            }
            frame++;
        };
        Text.label(root, "mName", 10, 106, 34, w - 130, 40, 28, Palette.TEXT, true, "left").text = "Ostrand Walk";
        Text.label(root, "mLine", 11, 108, 72, w - 130, 22, 13, Palette.MUTED, false, "left").text =
            "Animated tours, told one stop at a time";
        Draw.box(card, 28, h - 78, w - 56, 1, 0, Palette.LINE, 100);
        Text.label(root, "mMajorVersion", 12, 28, h - 66, w - 56, 22, 13, Palette.TEXT, true, "left").text = "Version";
        Text.label(root, "mBuild", 13, 28, h - 44, w - 56, 22, 12, Palette.MUTED, false, "left").text = "Build";
    }
}
