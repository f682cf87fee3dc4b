// Drawing helpers of the sample theme: rounded panels, soft shadows and gradients.
class sample.Draw
{
    // The theme's palette.
    static var kNavy:Number = 0x1F2A44;
    static var kSlate:Number = 0x264653;
    static var kTeal:Number = 0x2A9D8F;
    static var kSand:Number = 0xE9C46A;
    static var kCoral:Number = 0xE76F51;
    static var kPaper:Number = 0xF7F4EE;
    static var kWhite:Number = 0xFFFFFF;

    static function RoundedPath(g:MovieClip, x:Number, y:Number, w:Number, h:Number, r:Number):Void
    {
        r = Math.min(r, Math.min(w, h) / 2);
        g.moveTo(x + r, y);
        g.lineTo(x + w - r, y);
        g.curveTo(x + w, y, x + w, y + r);
        g.lineTo(x + w, y + h - r);
        g.curveTo(x + w, y + h, x + w - r, y + h);
        g.lineTo(x + r, y + h);
        g.curveTo(x, y + h, x, y + h - r);
        g.lineTo(x, y + r);
        g.curveTo(x, y, x + r, y);
    }

    static function Rounded(g:MovieClip, x:Number, y:Number, w:Number, h:Number, r:Number, color:Number,
                            alpha:Number):Void
    {
        g.beginFill(color, alpha == undefined ? 100 : alpha);
        RoundedPath(g, x, y, w, h, r);
        g.endFill();
    }

    // A vertical gradient from `top` to `bottom`.
    static function GradientRounded(g:MovieClip, x:Number, y:Number, w:Number, h:Number, r:Number, top:Number,
                                    bottom:Number):Void
    {
        var matrix:Object = {matrixType: "box", x: x, y: y, w: w, h: h, r: Math.PI / 2};
        g.beginGradientFill("linear", [top, bottom], [100, 100], [0, 255], matrix);
        RoundedPath(g, x, y, w, h, r);
        g.endFill();
    }

    // A soft shadow: a few widening, fading layers below and right of the shape.
    static function Shadow(g:MovieClip, x:Number, y:Number, w:Number, h:Number, r:Number):Void
    {
        for (var i:Number = 4; i >= 1; --i)
            Rounded(g, x - i + 3, y - i + 5, w + 2 * i, h + 2 * i, r + i, 0x000000, 5);
    }

    static function Circle(g:MovieClip, cx:Number, cy:Number, radius:Number, color:Number, alpha:Number):Void
    {
        var k:Number = radius * 0.4142;
        var d:Number = radius * 0.7071;
        g.beginFill(color, alpha == undefined ? 100 : alpha);
        g.moveTo(cx + radius, cy);
        g.curveTo(cx + radius, cy + k, cx + d, cy + d);
        g.curveTo(cx + k, cy + radius, cx, cy + radius);
        g.curveTo(cx - k, cy + radius, cx - d, cy + d);
        g.curveTo(cx - radius, cy + k, cx - radius, cy);
        g.curveTo(cx - radius, cy - k, cx - d, cy - d);
        g.curveTo(cx - k, cy - radius, cx, cy - radius);
        g.curveTo(cx + k, cy - radius, cx + d, cy - d);
        g.curveTo(cx + radius, cy - k, cx + radius, cy);
        g.endFill();
    }

    static function Rect(g:MovieClip, x:Number, y:Number, w:Number, h:Number, color:Number, alpha:Number):Void
    {
        g.beginFill(color, alpha == undefined ? 100 : alpha);
        g.moveTo(x, y);
        g.lineTo(x + w, y);
        g.lineTo(x + w, y + h);
        g.lineTo(x, y + h);
        g.lineTo(x, y);
        g.endFill();
    }

    // A text field in a container clip, in the theme's sans face.
    static function Field(container:MovieClip, w:Number, h:Number, size:Number, color:Number, bold:Boolean,
                          align:String, text:String):TextField
    {
        container.createTextField("mText", 1, 0, 0, w, h);
        var field:TextField = container.mText;
        field.multiline = true;
        field.wordWrap = true;
        field.selectable = false;
        var format:TextFormat = new TextFormat();
        format.font = "_sans";
        format.size = size;
        format.color = color;
        format.bold = bold;
        format.align = align;
        field.setNewTextFormat(format);
        field.text = text;
        return field;
    }
}
