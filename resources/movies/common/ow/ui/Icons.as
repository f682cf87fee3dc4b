// The glyphs of the buttons, drawn on a 16-unit grid centred on (cx, cy).
import ow.ui.Draw;

class ow.ui.Icons {
    static function draw(mc:MovieClip, name:String, cx:Number, cy:Number, size:Number, color:Number,
                         alpha:Number):Void {
        var u:Number = size / 16;
        var x:Number = cx - 8 * u;
        var y:Number = cy - 8 * u;
        var p:Function = function(coords:Array):Array {
            var out:Array = [];
            for (var i:Number = 0; i < coords.length; i += 2) {
                out.push(x + coords[i] * u);
                out.push(y + coords[i + 1] * u);
            }
            return out;
        };
        switch (name) {
        case "play":
            Draw.polygon(mc, p([4, 2, 14, 8, 4, 14]), color, alpha);
            break;
        case "pause":
            Draw.box(mc, x + 3.5 * u, y + 2 * u, 3 * u, 12 * u, u, color, alpha);
            Draw.box(mc, x + 9.5 * u, y + 2 * u, 3 * u, 12 * u, u, color, alpha);
            break;
        case "playPause":
            Draw.polygon(mc, p([1, 3, 8, 8, 1, 13]), color, alpha);
            Draw.box(mc, x + 9.5 * u, y + 3 * u, 2 * u, 10 * u, 0.5 * u, color, alpha);
            Draw.box(mc, x + 13 * u, y + 3 * u, 2 * u, 10 * u, 0.5 * u, color, alpha);
            break;
        case "next":
            Draw.polygon(mc, p([4, 3, 11, 8, 4, 13]), color, alpha);
            Draw.box(mc, x + 11 * u, y + 3 * u, 2 * u, 10 * u, 0.5 * u, color, alpha);
            break;
        case "prev":
            Draw.polygon(mc, p([12, 3, 5, 8, 12, 13]), color, alpha);
            Draw.box(mc, x + 3 * u, y + 3 * u, 2 * u, 10 * u, 0.5 * u, color, alpha);
            break;
        case "nextAct":
            Draw.polygon(mc, p([1, 3, 8, 8, 1, 13]), color, alpha);
            Draw.polygon(mc, p([8, 3, 15, 8, 8, 13]), color, alpha);
            break;
        case "prevAct":
            Draw.polygon(mc, p([15, 3, 8, 8, 15, 13]), color, alpha);
            Draw.polygon(mc, p([8, 3, 1, 8, 8, 13]), color, alpha);
            break;
        case "begin":
            Draw.box(mc, x + 2 * u, y + 3 * u, 2 * u, 10 * u, 0.5 * u, color, alpha);
            Draw.polygon(mc, p([9, 3, 4, 8, 9, 13]), color, alpha);
            Draw.polygon(mc, p([15, 3, 10, 8, 15, 13]), color, alpha);
            break;
        case "end":
            Draw.polygon(mc, p([1, 3, 6, 8, 1, 13]), color, alpha);
            Draw.polygon(mc, p([7, 3, 12, 8, 7, 13]), color, alpha);
            Draw.box(mc, x + 12 * u, y + 3 * u, 2 * u, 10 * u, 0.5 * u, color, alpha);
            break;
        case "speaker":
            Draw.polygon(mc, p([1, 6, 4, 6, 8, 2, 8, 14, 4, 10, 1, 10]), color, alpha);
            mc.lineStyle(1.4 * u, color, alpha);
            mc.moveTo(x + 10.5 * u, y + 5.5 * u);
            mc.curveTo(x + 12 * u, y + 8 * u, x + 10.5 * u, y + 10.5 * u);
            mc.moveTo(x + 12.5 * u, y + 3.5 * u);
            mc.curveTo(x + 15.5 * u, y + 8 * u, x + 12.5 * u, y + 12.5 * u);
            mc.lineStyle();
            break;
        case "editMode":
            // Two stacked frames: a scene over its layout.
            Draw.frame(mc, x + 1.5 * u, y + 5.5 * u, 9 * u, 8 * u, u, color, alpha);
            Draw.box(mc, x + 5 * u, y + 2 * u, 10 * u, 8 * u, u, color, alpha);
            break;
        case "presentations":
            Draw.box(mc, x + 1 * u, y + 2 * u, 6.5 * u, 5 * u, u, color, alpha);
            Draw.box(mc, x + 8.5 * u, y + 2 * u, 6.5 * u, 5 * u, u, color, alpha);
            Draw.box(mc, x + 1 * u, y + 9 * u, 6.5 * u, 5 * u, u, color, alpha);
            Draw.box(mc, x + 8.5 * u, y + 9 * u, 6.5 * u, 5 * u, u, color, alpha * 0.55);
            break;
        case "authoring":
            Draw.polygon(mc, p([3, 11, 11, 3, 13, 5, 5, 13]), color, alpha);
            Draw.polygon(mc, p([12, 2, 13, 1, 15, 3, 14, 4]), color, alpha);
            Draw.polygon(mc, p([2, 12, 4, 14, 1, 15]), color, alpha);
            break;
        case "resources":
            Draw.polygon(mc, p([1, 4, 6, 4, 7.5, 5.5, 15, 5.5, 15, 14, 1, 14]), color, alpha * 0.55);
            Draw.polygon(mc, p([1, 7, 15, 7, 15, 14, 1, 14]), color, alpha);
            break;
        case "recent":
            Draw.ring(mc, cx, cy, 6 * u, 1.6 * u, color, alpha);
            mc.lineStyle(1.6 * u, color, alpha);
            mc.moveTo(cx, cy - 3.5 * u);
            mc.lineTo(cx, cy);
            mc.lineTo(cx + 2.8 * u, cy + 1.8 * u);
            mc.lineStyle();
            break;
        case "theme":
            Draw.circle(mc, cx, cy, 7 * u, color, alpha);
            Draw.circle(mc, x + 5 * u, y + 6 * u, 1.3 * u, 0x17212B, 70);
            Draw.circle(mc, x + 8.5 * u, y + 4 * u, 1.3 * u, 0x17212B, 70);
            Draw.circle(mc, x + 11.5 * u, y + 6.5 * u, 1.3 * u, 0x17212B, 70);
            Draw.circle(mc, x + 10.5 * u, y + 11 * u, 2 * u, 0x17212B, 70);
            break;
        case "property":
            Draw.polygon(mc, p([8, 1.5, 15, 8, 13, 8, 13, 14.5, 3, 14.5, 3, 8, 1, 8]), color, alpha);
            Draw.box(mc, x + 6.8 * u, y + 9.5 * u, 2.4 * u, 5 * u, 0, 0x17212B, 70);
            break;
        case "presentation":
            Draw.box(mc, x + 1 * u, y + 2 * u, 14 * u, 9 * u, u, color, alpha);
            Draw.polygon(mc, p([6.5, 5, 10.5, 6.5, 6.5, 8]), 0x17212B, 70);
            Draw.box(mc, x + 7.2 * u, y + 11 * u, 1.6 * u, 3 * u, 0, color, alpha);
            Draw.box(mc, x + 4.5 * u, y + 13.5 * u, 7 * u, 1.3 * u, 0.5 * u, color, alpha);
            break;
        case "publish":
            Draw.polygon(mc, p([8, 1, 14, 7, 10, 7, 10, 11, 6, 11, 6, 7, 2, 7]), color, alpha);
            Draw.box(mc, x + 2 * u, y + 12.5 * u, 12 * u, 2 * u, 0.8 * u, color, alpha);
            break;
        case "support":
            Draw.ring(mc, cx, cy, 6.2 * u, 1.6 * u, color, alpha);
            Draw.ring(mc, cx, cy, 2.6 * u, 1.6 * u, color, alpha);
            break;
        case "tutorials":
            Draw.polygon(mc, p([1, 3, 7.4, 4.2, 7.4, 14, 1, 12.8]), color, alpha);
            Draw.polygon(mc, p([15, 3, 8.6, 4.2, 8.6, 14, 15, 12.8]), color, alpha * 0.7);
            break;
        case "customer":
            Draw.circle(mc, cx, y + 5 * u, 3.2 * u, color, alpha);
            mc.beginFill(color, alpha);
            mc.moveTo(x + 2 * u, y + 15 * u);
            mc.curveTo(x + 2 * u, y + 9 * u, cx, y + 9 * u);
            mc.curveTo(x + 14 * u, y + 9 * u, x + 14 * u, y + 15 * u);
            mc.lineTo(x + 2 * u, y + 15 * u);
            mc.endFill();
            break;
        }
    }
}
