// The brand mark: three stepping stones rising to the right.
import ow.ui.Draw;
import ow.ui.Palette;

class ow.ui.Brand {
    // The mark in a box of size x size pixels whose top left is (x, y).
    static function mark(mc:MovieClip, x:Number, y:Number, size:Number):Void {
        var r:Number = size * 0.15;
        Draw.circle(mc, x + size * 0.2, y + size * 0.78, r, Palette.ACCENT, 100);
        Draw.circle(mc, x + size * 0.5, y + size * 0.52, r, Palette.ACCENT, 75);
        Draw.circle(mc, x + size * 0.8, y + size * 0.24, r, Palette.WARM, 100);
    }
}
