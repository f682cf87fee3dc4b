// Text fields in the device fonts.
import ow.ui.Palette;

class ow.ui.Text {
    // A non-selectable single-line field; align is "left", "center" or "right".
    static function label(mc:MovieClip, name:String, depth:Number, x:Number, y:Number, w:Number, h:Number,
                          size:Number, color:Number, bold:Boolean, align:String):TextField {
        mc.createTextField(name, depth, x, y, w, h);
        var field:TextField = mc[name];
        field.setNewTextFormat(format(size, color, bold, align));
        field.selectable = false;
        field.multiline = false;
        field.wordWrap = false;
        return field;
    }

    static function format(size:Number, color:Number, bold:Boolean, align:String):TextFormat {
        var tf:TextFormat = new TextFormat();
        tf.font = Palette.FONT;
        tf.size = size;
        tf.color = color;
        tf.bold = bold;
        tf.align = align;
        return tf;
    }
}
