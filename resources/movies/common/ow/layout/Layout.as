// The five self-running layouts: the stop viewer, an optional notes area and the navigation bar.
import ow.layout.PointViewer;
import ow.ui.Draw;
import ow.ui.Palette;
import ow.ui.StateButton;
import ow.ui.Text;

class ow.layout.Layout {
    static var MARGIN:Number = 20;
    static var GAP:Number = 14;
    static var BAR:Number = 52;
    static var BUTTON:Number = 40;

    // notes: "none", "bottom", "top", "left" or "right"; the viewer gets exactly w x h pixels.
    static function build(root:MovieClip, notes:String, w:Number, h:Number):Void {
        StateButton.register();
        PointViewer.register();
        var ground:MovieClip = root.createEmptyMovieClip("mGround", 1);
        Draw.shadedBox(ground, 0, 0, Stage.width, Stage.height, 0, Palette.PANEL, Palette.INK, 100);

        var contentWidth:Number = Stage.width - 2 * MARGIN;
        var contentHeight:Number = Stage.height - 2 * MARGIN - BAR;
        var viewX:Number = MARGIN;
        var viewY:Number = MARGIN;
        if (notes == "top")
            viewY = MARGIN + contentHeight - h;
        else if (notes == "left")
            viewX = MARGIN + contentWidth - w;

        var parent:MovieClip = root.createEmptyMovieClip("mPPVParent", 10);
        parent._x = viewX;
        parent._y = viewY;
        var backdrop:MovieClip = parent.createEmptyMovieClip("mBackdrop", 1);
        Draw.box(backdrop, -1, -1, w + 2, h + 2, 3, Palette.LINE, 100);
        Draw.box(backdrop, 0, 0, w, h, 2, 0x000000, 100);
        var viewer = PointViewer.create(parent, w, h);
        // Snapshots never spill over the area.
        var mask:MovieClip = parent.createEmptyMovieClip("mMask", 3);
        Draw.box(mask, 0, 0, w, h, 0, 0x000000, 100);
        parent.mPPViewer.setMask(mask);

        if (notes == "bottom")
            buildNotes(root, MARGIN, viewY + h + GAP, w, contentHeight - h - GAP);
        else if (notes == "top")
            buildNotes(root, MARGIN, MARGIN, w, contentHeight - h - GAP);
        else if (notes == "left")
            buildNotes(root, MARGIN, MARGIN, contentWidth - w - GAP, h);
        else if (notes == "right")
            buildNotes(root, viewX + w + GAP, MARGIN, contentWidth - w - GAP, h);

        buildBar(root, MARGIN, Stage.height - MARGIN - BAR + 6, contentWidth, BAR - 6);
        var position:TextField = root.mBar.mPosition;
        viewer.mOnChange = function(place:Number, count:Number):Void {
            position.text = place > 0 ? "Stop " + place + " of " + count : "";
        };
        listenToKeys(root);
    }

    static function buildNotes(root:MovieClip, x:Number, y:Number, w:Number, h:Number):Void {
        var area:MovieClip = root.createEmptyMovieClip("mTextArea", 20);
        area._x = x;
        area._y = y;
        Draw.box(area, 0, 0, w, h, 8, Palette.PANEL_LIGHT, 100);
        Draw.frame(area, 0.5, 0.5, w - 1, h - 1, 8, Palette.LINE, 100);
        Text.label(area, "mHeading", 1, 14, 10, w - 28, 20, 12, Palette.ACCENT, true, "left").text = "NOTES";
        area.createTextField("label", 2, 14, 34, w - 28, h - 46);
        var field:TextField = area.label;
        field.setNewTextFormat(Text.format(15, Palette.TEXT, false, "left"));
        field.multiline = true;
        field.wordWrap = true;
        field.selectable = true;
        field.text = "";
    }

    static function buildBar(root:MovieClip, x:Number, y:Number, w:Number, h:Number):Void {
        var bar:MovieClip = root.createEmptyMovieClip("mBar", 30);
        bar._x = x;
        bar._y = y;
        Draw.box(bar, 0, 0, w, h, h / 2, Palette.PANEL_LIGHT, 100);
        Draw.frame(bar, 0.5, 0.5, w - 1, h - 1, h / 2, Palette.LINE, 100);
        var brand:TextField = Text.label(bar, "mBrand", 1, 20, (h - 22) / 2, 240, 22, 14, Palette.MUTED, true, "left");
        brand.text = "Ostrand Walk";
        Text.label(bar, "mPosition", 2, w - 260, (h - 22) / 2, 240, 22, 13, Palette.MUTED, false, "right").text = "";

        var names:Array = ["mBeginButton", "mPrevButton", "mPlayPauseButton", "mNextButton", "mEndButton"];
        var icons:Array = ["begin", "prev", "playPause", "next", "end"];
        var step:Number = BUTTON + 8;
        var left:Number = x + (w - names.length * step + 8) / 2;
        for (var i:Number = 0; i < names.length; ++i)
            StateButton.create(root, names[i], 40 + i, left + i * step, y + (h - BUTTON) / 2, "tool", icons[i], "",
                               BUTTON, BUTTON);
    }

    // Page keys page through the stops like the buttons do (arrows stay with the notes field).
    static function listenToKeys(root:MovieClip):Void {
        var keys:Object = {};
        keys.onKeyDown = function():Void {
            var code:Number = Key.getCode();
            var name:String = null;
            if (code == Key.PGDN)
                name = "mNextButton";
            else if (code == Key.PGUP)
                name = "mPrevButton";
            else if (code == Key.HOME)
                name = "mBeginButton";
            else if (code == Key.END)
                name = "mEndButton";
            var button = root[name];
            if (name != null && !button.mDisabled)
                root.OnButtonPressed(button);
        };
        Key.addListener(keys);
    }
}
