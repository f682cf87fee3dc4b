// The workspace title shown on the ribbon while no category is open; the program sets the text.
// It brings its own plate, as the caption strip beside it does, so that the title reads on the
// ribbon of every look, light or dark.
import ow.ui.Draw;
import ow.ui.Palette;
import ow.ui.Text;

class Main {
    static function main(root:MovieClip):Void {
        var clip:MovieClip = root.createEmptyMovieClip("mTextClip", 1);
        Draw.shadedBox(clip, 0, 0, Stage.width, Stage.height, 0, Palette.PANEL_LIGHT, Palette.INK, 100);
        Draw.box(clip, 0, 6, 4, Stage.height - 12, 2, Palette.ACCENT, 100);
        Text.label(clip, "mText", 1, 12, (Stage.height - 32) / 2, Stage.width - 12, 32, 20, Palette.TEXT, true,
                   "left").text = "Presentations";
    }
}
