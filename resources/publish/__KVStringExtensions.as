// String.KVSlice and String.KVFormatAsDate for published movies.
class __KVStringExtensions
{
    static function Install():Void
    {
        String.prototype.KVSlice = Slice;
        String.prototype.KVFormatAsDate = FormatAsDate;
        _global.ASSetPropFlags(String.prototype, ["KVSlice", "KVFormatAsDate"], 1);
    }

    // The slice as a number when it reads as one, else as text.
    static function Slice(start:Number, end:Number)
    {
        var text:String = end == undefined ? String(this).slice(start) : String(this).slice(start, end);
        var value:Number = Number(text);
        return isNaN(value) ? text : value;
    }

    private static function Field(text:String, first:Number, end:Number):Number
    {
        return int(Number(text.substring(first, end)));
    }

    // "MM/DD/YYYY hh:mm:ss.mmm" as a local Date; a text marked PM moves a morning hour on by 12.
    static function FormatAsDate():Date
    {
        var text:String = String(this);
        var hour:Number = Field(text, 11, 13);
        if (hour < 12 && text.toUpperCase().indexOf("PM") >= 0)
            hour += 12;
        return new Date(Field(text, 6, 10), Field(text, 0, 2) - 1, Field(text, 3, 5), hour, Field(text, 14, 16),
                        Field(text, 17, 19), Field(text, 20, 23));
    }
}
