// Vector drawing helpers over the MovieClip drawing methods.
class ow.ui.Draw {
    static function roundRect(mc:MovieClip, x:Number, y:Number, w:Number, h:Number, r:Number):Void {
        r = Math.min(r, Math.min(w, h) / 2);
        if (r <= 0) {
            mc.moveTo(x, y);
            mc.lineTo(x + w, y);
            mc.lineTo(x + w, y + h);
            mc.lineTo(x, y + h);
            mc.lineTo(x, y);
            return;
        }
        mc.moveTo(x + r, y);
        mc.lineTo(x + w - r, y);
        mc.curveTo(x + w, y, x + w, y + r);
        mc.lineTo(x + w, y + h - r);
        mc.curveTo(x + w, y + h, x + w - r, y + h);
        mc.lineTo(x + r, y + h);
        mc.curveTo(x, y + h, x, y + h - r);
        mc.lineTo(x, y + r);
        mc.curveTo(x, y, x + r, y);
    }

    static function box(mc:MovieClip, x:Number, y:Number, w:Number, h:Number, r:Number, color:Number,
                        alpha:Number):Void {
        mc.beginFill(color, alpha);
        roundRect(mc, x, y, w, h, r);
        mc.endFill();
    }

    // A box filled top to bottom from one colour to another.
    static function shadedBox(mc:MovieClip, x:Number, y:Number, w:Number, h:Number, r:Number, top:Number,
                              bottom:Number, alpha:Number):Void {
        mc.beginGradientFill("linear", [top, bottom], [alpha, alpha], [0, 255],
                             {matrixType: "box", x: x, y: y, w: w, h: h, r: Math.PI / 2});
        roundRect(mc, x, y, w, h, r);
        mc.endFill();
    }

    static function frame(mc:MovieClip, x:Number, y:Number, w:Number, h:Number, r:Number, color:Number,
                          alpha:Number):Void {
        mc.lineStyle(1, color, alpha);
        roundRect(mc, x, y, w, h, r);
        mc.lineStyle();
    }

    static function polygon(mc:MovieClip, points:Array, color:Number, alpha:Number):Void {
        mc.beginFill(color, alpha);
        mc.moveTo(points[0], points[1]);
        for (var i:Number = 2; i < points.length; i += 2)
            mc.lineTo(points[i], points[i + 1]);
        mc.lineTo(points[0], points[1]);
        mc.endFill();
    }

    static function circle(mc:MovieClip, cx:Number, cy:Number, r:Number, color:Number, alpha:Number):Void {
        var k:Number = Math.tan(Math.PI / 8) * r;
        var d:Number = Math.SQRT1_2 * r;
        mc.beginFill(color, alpha);
        mc.moveTo(cx + r, cy);
        mc.curveTo(cx + r, cy + k, cx + d, cy + d);
        mc.curveTo(cx + k, cy + r, cx, cy + r);
        mc.curveTo(cx - k, cy + r, cx - d, cy + d);
        mc.curveTo(cx - r, cy + k, cx - r, cy);
        mc.curveTo(cx - r, cy - k, cx - d, cy - d);
        mc.curveTo(cx - k, cy - r, cx, cy - r);
        mc.curveTo(cx + k, cy - r, cx + d, cy - d);
        mc.curveTo(cx + r, cy - k, cx + r, cy);
        mc.endFill();
    }

    // A ring: the outer circle with the inner one cut out (even-odd fill).
    static function ring(mc:MovieClip, cx:Number, cy:Number, r:Number, width:Number, color:Number,
                         alpha:Number):Void {
        mc.lineStyle(width, color, alpha);
        var k:Number = Math.tan(Math.PI / 8) * r;
        var d:Number = Math.SQRT1_2 * r;
        mc.moveTo(cx + r, cy);
        mc.curveTo(cx + r, cy + k, cx + d, cy + d);
        mc.curveTo(cx + k, cy + r, cx, cy + r);
        mc.curveTo(cx - k, cy + r, cx - d, cy + d);
        mc.curveTo(cx - r, cy + k, cx - r, cy);
        mc.curveTo(cx - r, cy - k, cx - d, cy - d);
        mc.curveTo(cx - k, cy - r, cx, cy - r);
        mc.curveTo(cx + k, cy - r, cx + d, cy - d);
        mc.curveTo(cx + r, cy - k, cx + r, cy);
        mc.lineStyle();
    }
}
