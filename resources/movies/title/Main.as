// The workspace title shown on the ribbon while no category is open; the program sets the text.
import ow.ui.Draw;
import ow.ui.Palette;
import ow.ui.Text;

class Main {
    static function main(root:MovieClip):Void {
        var clip:MovieClip = root.createEmptyMovieClip("mTextClip", 1);
        Draw.box(clip, 0, 6, 4, Stage.height - 12, 2, Palette.ACCENT, 100);
        Text.label(clip, "mText", 1, 12, (Stage.height - 32) / 2, Stage.width - 12, 32, 20, Palette.PANEL_LIGHT, true,
                   "left").text = "Presentations";
    }
}
