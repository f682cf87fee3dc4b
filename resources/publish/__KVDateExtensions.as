// The 22 date helpers of Date ("KVMilliDiff" ... "KVGetYearDay") for published movies.
class __KVDateExtensions
{
    static var kDays:Array = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];
    static var kMonths:Array = ["January", "February", "March", "April", "May", "June", "July", "August",
                                "September", "October", "November", "December"];
    static var kLengths:Array = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

    static function Install():Void
    {
        var proto:Object = Date.prototype;
        var names:Array = ["KVMilliDiff", "KVSecondDiff", "KVMinuteDiff", "KVHourDiff", "KVDayDiff", "KVMilitaryDiff",
                           "KVWeekDiff", "KVMonthDiff", "KVYearDiff", "KVCompare", "KVLeapTest", "KVGetFullDay",
                           "KVGetAbrevDay", "KVGetFullMonth", "KVGetAbrevMonth", "KVGetNextWeek", "KVGetNextDay",
                           "KVGetTotalDays", "KVGetNextHour", "KVGetNextMinute", "KVGetNextSecond", "KVGetYearDay"];
        proto.KVMilliDiff = function(other:Date) { return other instanceof Date ? this.getTime() - other.getTime() + 1000 : undefined; };
        proto.KVSecondDiff = function(other:Date) { return other instanceof Date ? __KVDateExtensions.Seconds(this, other) : undefined; };
        proto.KVMinuteDiff = function(other:Date) { return other instanceof Date ? __KVDateExtensions.Span(this, other, 1) : undefined; };
        proto.KVHourDiff = function(other:Date) { return other instanceof Date ? __KVDateExtensions.Span(this, other, 2) : undefined; };
        proto.KVDayDiff = function(other:Date) { return other instanceof Date ? __KVDateExtensions.Span(this, other, 3) : undefined; };
        proto.KVMilitaryDiff = proto.KVDayDiff;
        proto.KVWeekDiff = function(other:Date) { return other instanceof Date ? __KVDateExtensions.Span(this, other, 4) : undefined; };
        proto.KVMonthDiff = function(other:Date) {
            if (!(other instanceof Date))
                return undefined;
            return (this.getFullYear() - other.getFullYear()) * 12 + this.getMonth() - other.getMonth() + 1;
        };
        proto.KVYearDiff = function(other:Date) { return other instanceof Date ? this.getFullYear() - other.getFullYear() + 1 : undefined; };
        proto.KVCompare = function(other:Date) {
            if (!(other instanceof Date) || this.getTime() == other.getTime())
                return undefined;
            return this.getTime() > other.getTime() ? 1 : 0;
        };
        proto.KVLeapTest = function(year) {
            if (arguments.length == 0)
                return undefined;
            var y:Number = int(Number(year));
            return __KVDateExtensions.IsLeap(y == 0 ? this.getFullYear() : y);
        };
        proto.KVGetFullDay = function(day) { return __KVDateExtensions.Name(__KVDateExtensions.kDays, arguments.length ? day : this.getDay(), 0); };
        proto.KVGetAbrevDay = function(day) { return __KVDateExtensions.Name(__KVDateExtensions.kDays, arguments.length ? day : this.getDay(), 3); };
        proto.KVGetFullMonth = function(month) { return __KVDateExtensions.Name(__KVDateExtensions.kMonths, arguments.length ? month : this.getMonth(), 0); };
        proto.KVGetAbrevMonth = function(month) { return __KVDateExtensions.Name(__KVDateExtensions.kMonths, arguments.length ? month : this.getMonth(), 3); };
        proto.KVGetNextWeek = function() {
            var d:Date = new Date(this.getTime() + 604800000);
            return __KVDateExtensions.kMonths[d.getMonth()] + " " + __KVDateExtensions.Two(d.getDate()) + ", " + d.getFullYear();
        };
        proto.KVGetNextDay = function() {
            var d:Date = new Date(this.getTime() + 86400000);
            return __KVDateExtensions.kDays[d.getDay()] + " " + __KVDateExtensions.kMonths[d.getMonth()] + " " +
                   __KVDateExtensions.Two(d.getDate()) + ", " + d.getFullYear();
        };
        proto.KVGetTotalDays = function() { return __KVDateExtensions.DaysIn(this.getFullYear(), this.getMonth()); };
        proto.KVGetNextHour = function() { return __KVDateExtensions.Clock(new Date(this.getTime() + 3600000), false, -1); };
        proto.KVGetNextMinute = function() { return __KVDateExtensions.Clock(new Date(this.getTime() + 60000), true, -1); };
        proto.KVGetNextSecond = function() {
            var d:Date = new Date(this.getTime() + 1000);
            return __KVDateExtensions.Clock(d, true, ((this.getTime() % 1000) + 1000) % 1000);
        };
        proto.KVGetYearDay = function() {
            var day:Number = this.getDate() - 1;
            for (var m:Number = 0; m < this.getMonth(); ++m)
                day += __KVDateExtensions.DaysIn(this.getFullYear(), m);
            return day;
        };
        _global.ASSetPropFlags(proto, names, 1);
    }

    static function Seconds(date:Date, other:Date):Number
    {
        return Math.ceil(((date.getTime() - other.getTime()) + 1000) / 1000);
    }

    // Seconds rounded up into minutes, hours, days and weeks, `steps` divisions deep.
    static function Span(date:Date, other:Date, steps:Number):Number
    {
        var divisors:Array = [60, 60, 24, 7];
        var value:Number = Seconds(date, other);
        for (var i:Number = 0; i < steps; ++i)
            value = Math.ceil(value / divisors[i]);
        return value;
    }

    static function IsLeap(year:Number):Boolean
    {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }

    static function DaysIn(year:Number, month:Number):Number
    {
        return month == 1 && IsLeap(year) ? 29 : kLengths[month];
    }

    // An index outside the names gives the empty text.
    static function Name(names:Array, index, length:Number):String
    {
        var i:Number = int(Number(index));
        if (i < 0 || i >= names.length)
            return "";
        return length > 0 ? names[i].substr(0, length) : names[i];
    }

    static function Two(n:Number):String
    {
        return n < 10 ? "0" + n : String(n);
    }

    // "hh:mm AM", with seconds, and with the milliseconds after a full stop when given.
    static function Clock(d:Date, seconds:Boolean, millis:Number):String
    {
        var hour:Number = d.getHours() % 12;
        var text:String = Two(hour == 0 ? 12 : hour) + ":" + Two(d.getMinutes());
        if (seconds)
            text += ":" + Two(d.getSeconds());
        if (millis >= 0)
            text += "." + millis;
        return text + (d.getHours() < 12 ? " AM" : " PM");
    }
}
