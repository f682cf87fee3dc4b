// A movie-drawn button the program drives: "Enable" and "SetCheck" set its state, the members
// mDisabled, mToggled and mPressed show it, and a click reports the button to the root's
// OnButtonPressed.
import ow.ui.Draw;
import ow.ui.Icons;
import ow.ui.Palette;
import ow.ui.Text;

class ow.ui.StateButton extends MovieClip {
    static var SYMBOL:String = "OWStateButton";

    // "tile": icon over label; "tool": icon only; "pill": icon and label in a row; "round": a disc;
    // "brand": a dark pill whose glyph the movie draws.
    var mStyle:String;
    var mIcon:String;
    var mWidth:Number;
    var mHeight:Number;
    var mHover:Boolean;
    var mDown:Boolean;
    var mDisabled:Boolean;
    var mToggled:Boolean;
    var mPressed:Boolean;
    // Called with the button after OnButtonPressed, for what the movie itself does on a click.
    var mOnClick:Function;
    var mFace:MovieClip;
    var mGlyph:MovieClip;
    var mButtonText:MovieClip;

    static function register():Void {
        Object.registerClass(SYMBOL, StateButton);
    }

    // A new button at (x, y) in the parent clip.
    static function create(parent:MovieClip, name:String, depth:Number, x:Number, y:Number, style:String,
                           icon:String, label:String, w:Number, h:Number) {
        var button = parent.attachMovie(SYMBOL, name, depth, {_x: x, _y: y});
        button.setup(style, icon, label, w, h);
        return button;
    }

    function StateButton() {
        // Own members, so that the program's references to them follow every change.
        mDisabled = false;
        mToggled = false;
        mPressed = false;
        mHover = false;
        mDown = false;
        mOnClick = null;
    }

    function setup(style:String, icon:String, label:String, w:Number, h:Number):Void {
        mStyle = style;
        mIcon = icon;
        mWidth = w;
        mHeight = h;
        createEmptyMovieClip("mFace", 1);
        createEmptyMovieClip("mGlyph", 2);
        createEmptyMovieClip("mButtonText", 3);
        if (label != undefined && label != "") {
            if (style == "tile")
                Text.label(mButtonText, "mText", 1, -4, h - 22, w + 8, 18, 10, Palette.TEXT, false, "center");
            else
                Text.label(mButtonText, "mText", 1, h - 4, (h - 18) / 2, w - h, 18, 12, Palette.TEXT, false, "left");
            mButtonText.mText.text = label;
        }
        redraw();
    }

    function Enable(on:Boolean):Void {
        mDisabled = !on;
        enabled = on;
        if (!on) {
            mHover = false;
            mDown = false;
        }
        redraw();
    }

    function SetCheck(on:Boolean):Void {
        mToggled = on ? true : false;
        mPressed = mToggled;
        redraw();
    }

    // A disabled button shows no hover or pressed look, whatever events still reach it.
    function onRollOver():Void {
        if (mDisabled)
            return;
        mHover = true;
        redraw();
    }

    function onRollOut():Void {
        mHover = false;
        mDown = false;
        redraw();
    }

    function onDragOut():Void {
        onRollOut();
    }

    function onPress():Void {
        if (mDisabled)
            return;
        mDown = true;
        redraw();
    }

    function onRelease():Void {
        mDown = false;
        redraw();
        if (mDisabled)
            return;
        _root.OnButtonPressed(this);
        if (mOnClick != null)
            mOnClick(this);
    }

    function onReleaseOutside():Void {
        onRollOut();
    }

    function redraw():Void {
        mFace.clear();
        mGlyph.clear();
        var lit:Boolean = mToggled && !mDisabled;
        var ground:Number = lit ? Palette.ACCENT : 0xFFFFFF;
        var groundAlpha:Number = lit ? (mDown ? 80 : 100) : (mDown ? 24 : (mHover ? 14 : 0));
        var ink:Number = lit ? Palette.INK : Palette.TEXT;
        var inkAlpha:Number = mDisabled ? 32 : 100;
        var iconSize:Number;
        if (mStyle == "round") {
            Draw.circle(mFace, mWidth / 2, mHeight / 2, mWidth / 2, Palette.INK, 55);
            Draw.ring(mFace, mWidth / 2, mHeight / 2, mWidth / 2 - 1.5, 2, 0xFFFFFF, mHover ? 100 : 80);
            if (mHover || mDown)
                Draw.circle(mFace, mWidth / 2, mHeight / 2, mWidth / 2 - 3, 0xFFFFFF, mDown ? 30 : 16);
            Icons.draw(mGlyph, mIcon, mWidth / 2 + (mIcon == "play" ? mWidth * 0.04 : 0), mHeight / 2,
                       mWidth * 0.45, Palette.TEXT, inkAlpha);
        } else {
            // A transparent hit area keeps the whole face clickable when nothing is drawn.
            Draw.box(mFace, 0, 0, mWidth, mHeight, 6, 0xFFFFFF, 0);
            if (mStyle == "brand")
                Draw.box(mFace, 0, 0, mWidth, mHeight, mHeight / 2, Palette.INK, 100);
            if (groundAlpha > 0)
                Draw.box(mFace, 0, 0, mWidth, mHeight, 6, ground, groundAlpha);
            if (mStyle == "tile") {
                iconSize = Math.min(30, mHeight - 34);
                Icons.draw(mGlyph, mIcon, mWidth / 2, 8 + iconSize / 2, iconSize, ink, inkAlpha);
            } else {
                iconSize = Math.round(mHeight * 0.55);
                Icons.draw(mGlyph, mIcon, mStyle == "tool" ? mWidth / 2 : mHeight / 2 + 2, mHeight / 2, iconSize,
                           ink, inkAlpha);
            }
        }
        var field:TextField = mButtonText.mText;
        if (field != undefined) {
            field.textColor = ink;
            mButtonText._alpha = mDisabled ? 40 : 100;
        }
    }
}
