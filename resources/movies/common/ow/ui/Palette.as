// The colours every built-in movie shares.
class ow.ui.Palette {
    static var INK:Number = 0x17212B;        // darkest ground
    static var PANEL:Number = 0x223140;      // panels on the ground
    static var PANEL_LIGHT:Number = 0x2E4255;
    static var LINE:Number = 0x3C5268;       // hairlines and frames
    static var ACCENT:Number = 0x2EC4B6;     // teal: checked states, highlights
    static var ACCENT_DARK:Number = 0x1E9E93;
    static var WARM:Number = 0xFFB347;       // amber: the brand's second colour
    static var TEXT:Number = 0xF3F6F9;
    static var MUTED:Number = 0x9FB0C2;
    static var FONT:String = "_sans";
}
