// The start page's tour card: the tour's name, its picture (the bitmap "KVExportImage", which the
// program replaces by the tour's snapshot or its running preview) and the play and pause toggle.
import ow.ui.Draw;
import ow.ui.Palette;
import ow.ui.StateButton;
import ow.ui.Text;

class Main {
    static var PICTURE_WIDTH:Number = 354;
    static var PICTURE_HEIGHT:Number = 200;
    static var PAD:Number = 13;
    static var HEADER:Number = 40;
    static var TOGGLE:Number = 56;

    static function main(root:MovieClip):Void {
        StateButton.register();
        var card:MovieClip = root.createEmptyMovieClip("mCard", 1);
        Draw.shadedBox(card, 0, 0, Stage.width, Stage.height, 10, Palette.PANEL_LIGHT, Palette.PANEL, 100);
        Draw.frame(card, 0.5, 0.5, Stage.width - 1, Stage.height - 1, 10, Palette.LINE, 100);

        var name:TextField = Text.label(root, "mNameText", 5, PAD, 10, Stage.width - 2 * PAD, 24, 15, Palette.TEXT,
                                        true, "left");
        // The program sets the root member mFileName; the card shows whatever it holds.
        root.mFileName = "";
        root.onEnterFrame = function():Void {
            var text:String = this.mFileName == undefined ? "" : String(this.mFileName);
            if (name.text != text)
                name.text = text;
        };

        var frame:MovieClip = root.createEmptyMovieClip("mPictureFrame", 10);
        frame._x = PAD;
        frame._y = HEADER;
        Draw.box(frame, -1, -1, PICTURE_WIDTH + 2, PICTURE_HEIGHT + 2, 3, Palette.LINE, 100);
        frame.attachMovie("OWExportImageClip", "mPicture", 1);

        var cx:Number = PAD + (PICTURE_WIDTH - TOGGLE) / 2;
        var cy:Number = HEADER + (PICTURE_HEIGHT - TOGGLE) / 2;
        // Play and pause share one place, so a click there always finds the one shown.
        var play = StateButton.create(root, "mPlayButton", 20, cx, cy, "round", "play", "", TOGGLE, TOGGLE);
        var pause = StateButton.create(root, "mPauseButton", 21, cx, cy, "round", "pause", "", TOGGLE, TOGGLE);
        pause._visible = false;
        pause._alpha = 70;
        play.mOnClick = function():Void {
            play._visible = false;
            pause._visible = true;
        };
        pause.mOnClick = function():Void {
            pause._visible = false;
            play._visible = true;
        };

        var hint:TextField = Text.label(root, "mHint", 6, PAD, HEADER + PICTURE_HEIGHT + 8, PICTURE_WIDTH, 20, 11,
                                        Palette.MUTED, false, "left");
        hint.text = "Press play to preview the tour here";
    }
}
