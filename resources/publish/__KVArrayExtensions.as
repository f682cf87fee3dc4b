// Array.KVRemoveElement, KVSearch and KVGetAmount for published movies.
class __KVArrayExtensions
{
    static function Install():Void
    {
        Array.prototype.KVRemoveElement = RemoveElement;
        Array.prototype.KVSearch = Search;
        Array.prototype.KVGetAmount = GetAmount;
        _global.ASSetPropFlags(Array.prototype, ["KVRemoveElement", "KVSearch", "KVGetAmount"], 1);
    }

    // Numbers compare within 1e-5; a text never equals a number.
    static function Same(a, b):Boolean
    {
        if (typeof(a) == "number" && typeof(b) == "number")
            return Math.abs(a - b) <= 1e-5 || (isNaN(a) && isNaN(b));
        if (typeof(a) != typeof(b))
            return false;
        return a === b;
    }

    static function RemoveElement(index:Number):Void
    {
        if (arguments.length == 0)
            return;
        var list:Array = this;
        var i:Number = int(Number(index));
        if (i >= 0 && i < list.length)
            list.splice(i, 1);
    }

    static function Search(value)
    {
        if (arguments.length == 0)
            return undefined;
        var list:Array = this;
        for (var i:Number = 0; i < list.length; ++i)
            if (Same(list[i], value))
                return i;
        return undefined;
    }

    static function GetAmount(value)
    {
        if (arguments.length == 0)
            return undefined;
        var list:Array = this;
        var count:Number = 0;
        for (var i:Number = 0; i < list.length; ++i)
            if (Same(list[i], value))
                ++count;
        return count;
    }
}
