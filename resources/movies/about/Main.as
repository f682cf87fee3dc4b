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
        Brand.mark(card, 28, 30, 64);
        Text.label(root, "mName", 10, 106, 34, w - 130, 40, 28, Palette.TEXT, true, "left").text = "Ostrand Walk";
        Text.label(root, "mLine", 11, 108, 72, w - 130, 22, 13, Palette.MUTED, false, "left").text =
            "Animated tours, told one stop at a time";
        Draw.box(card, 28, h - 78, w - 56, 1, 0, Palette.LINE, 100);
        Text.label(root, "mMajorVersion", 12, 28, h - 66, w - 56, 22, 13, Palette.TEXT, true, "left").text = "Version";
        Text.label(root, "mBuild", 13, 28, h - 44, w - 56, 22, 12, Palette.MUTED, false, "left").text = "Build";
    }
}
