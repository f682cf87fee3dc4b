// The format of one run of a published text container: the TextFormat properties the generator
// writes, and the run's character range.
dynamic class __KVTextFormat
{
    static var kProperties:Array = ["align", "blockIndent", "bold", "bullet", "color", "font", "indent", "italic",
                                    "kerning", "leading", "leftMargin", "letterSpacing", "rightMargin", "size",
                                    "target", "underline", "url"];
    var mBeginIndex:Number = 0;
    var mEndIndex:Number = 0;

    function __KVTextFormat()
    {
    }

    // A TextFormat with the properties this run sets.
    function ToTextFormat():TextFormat
    {
        var format:TextFormat = new TextFormat();
        for (var i:Number = 0; i < kProperties.length; ++i) {
            var name:String = kProperties[i];
            if (this[name] != undefined && this[name] != null)
                format[name] = this[name];
        }
        return format;
    }

    // Puts the published text of a container into a field: its text, box and runs.
    static function Fill(field:TextField, text:Object):Void
    {
        if (field == undefined || text == undefined || text == null)
            return;
        // A container that only carries a sound or a link has no text of its own.
        if (text.mText == undefined)
            return;
        field.text = String(text.mText);
        if (text.mBackground != undefined)
            field.background = Boolean(text.mBackground);
        if (text.mBackgroundColor != undefined)
            field.backgroundColor = Number(text.mBackgroundColor);
        if (text.mBorder != undefined)
            field.border = Boolean(text.mBorder);
        if (text.mBorderColor != undefined)
            field.borderColor = Number(text.mBorderColor);
        for (var i:Number = 0; i < text.length; ++i) {
            var run:__KVTextFormat = text[i];
            if (run == undefined || !(run instanceof __KVTextFormat))
                continue;
            var end:Number = Math.min(run.mEndIndex, field.length);
            if (run.mBeginIndex < end)
                field.setTextFormat(run.mBeginIndex, end, run.ToTextFormat());
        }
    }
}
