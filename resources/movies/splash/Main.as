// The splash picture shown while the program starts: the brand, its line and the version texts.
import ow.ui.Brand;
import ow.ui.Draw;
import ow.ui.Palette;
import ow.ui.Text;

class Main {
    static function main(root:MovieClip):Void {
        var w:Number = Stage.width;
        var h:Number = Stage.height;
        var card:MovieClip = root.createEmptyMovieClip("mCard", 1);
        Draw.shadedBox(card, 0, 0, w, h, 18, Palette.PANEL_LIGHT, Palette.INK, 100);
        // A soft teal glow rising from the lower right.
        card.beginGradientFill("radial", [Palette.ACCENT, Palette.ACCENT], [28, 0], [0, 255],
                               {matrixType: "box", x: w * 0.45, y: h * 0.3, w: w * 0.9, h: h * 1.3, r: 0});
        Draw.roundRect(card, 0, 0, w, h, 18);
        card.endFill();
        Draw.frame(card, 0.5, 0.5, w - 1, h - 1, 18, Palette.LINE, 100);

        Brand.mark(card, 48, 64, 96);
        Text.label(root, "mName", 10, 164, 70, w - 200, 56, 42, Palette.TEXT, true, "left").text = "Ostrand Walk";
        Text.label(root, "mLine", 11, 168, 126, w - 200, 26, 16, Palette.MUTED, false, "left").text =
            "Animated tours, told one stop at a time";
        Draw.box(card, 48, h - 86, w - 96, 1, 0, Palette.LINE, 100);
        Text.label(root, "mMajorVersion", 12, 48, h - 72, 260, 22, 13, Palette.TEXT, true, "left").text = "Version";
        Text.label(root, "mBuild", 13, 48, h - 50, 260, 22, 12, Palette.MUTED, false, "left").text = "Build";
        Text.label(root, "mStarting", 14, w - 308, h - 50, 260, 22, 12, Palette.ACCENT, false, "right").text =
            "Starting up";
    }
}
