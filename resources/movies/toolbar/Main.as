// The stage editor's playback and navigation toolbar: nine buttons on a rounded strip.
import ow.ui.Draw;
import ow.ui.Palette;
import ow.ui.StateButton;

class Main {
    static var BUTTON:Number = 28;
    static var GAP:Number = 2;
    static var SPACER:Number = 10;

    static function main(root:MovieClip):Void {
        StateButton.register();
        var strip:MovieClip = root.createEmptyMovieClip("mStrip", 1);
        Draw.shadedBox(strip, 0, 0, Stage.width, Stage.height, 8, Palette.PANEL_LIGHT, Palette.PANEL, 100);
        Draw.frame(strip, 0.5, 0.5, Stage.width - 1, Stage.height - 1, 8, Palette.LINE, 100);

        // Clip name and glyph, in strip order; null marks a spacer with a divider.
        var buttons:Array = [
            ["mBeginButton", "begin"], ["mPrevActButton", "prevAct"], ["mPrevButton", "prev"],
            ["mPlayPauseButton", "play"], ["mNextButton", "next"], ["mNextActButton", "nextAct"],
            ["mEndButton", "end"], null, ["mSpeakerButton", "speaker"], ["mEditModeButton", "editMode"]];
        var x:Number = 6;
        var y:Number = (Stage.height - BUTTON) / 2;
        for (var i:Number = 0; i < buttons.length; ++i) {
            if (buttons[i] == null) {
                Draw.box(strip, x + SPACER / 2 - 2, y + 5, 1, BUTTON - 10, 0, Palette.LINE, 100);
                x += SPACER;
                continue;
            }
            StateButton.create(root, buttons[i][0], 10 + i, x, y, "tool", buttons[i][1], "", BUTTON, BUTTON);
            x += BUTTON + GAP;
        }
    }
}
