// The 38 colour helpers of Color ("KVReset" ... "KVGetBlueOffset") for published movies; they read
// and write the target clip's colour transform channel by channel, multipliers in percent.
class __KVColorExtensions
{
    // The transform with its multipliers read as the player stores them: whole percents.
    static function Read(color:Color):Object
    {
        var t:Object = color.getTransform();
        t.ra = Math.floor(t.ra);
        t.ga = Math.floor(t.ga);
        t.ba = Math.floor(t.ba);
        t.aa = Math.floor(t.aa);
        return t;
    }

    private static function I(value):Number
    {
        return value == undefined ? 0 : int(Number(value));
    }

    private static function Multipliers(t:Object, percent:Number):Void
    {
        t.ra = percent;
        t.ga = percent;
        t.ba = percent;
    }

    private static function Offsets(t:Object, r:Number, g:Number, b:Number):Void
    {
        t.rb = r;
        t.gb = g;
        t.bb = b;
    }

    // A setter that changes the transform object and stores it back.
    private static function Setter(change:Function):Function
    {
        return function() {
            var t:Object = __KVColorExtensions.Read(this);
            change(t, arguments);
            this.setTransform(t);
        };
    }

    static function Install():Void
    {
        var proto:Object = Color.prototype;
        var names:Array = [];
        var add:Function = function(name:String, f:Function) {
            proto[name] = f;
            names.push(name);
        };
        add("KVReset", Setter(function(t, a) { Multipliers(t, 100); Offsets(t, 0, 0, 0); }));
        add("KVSetRGBStr", Setter(function(t, a) {
            if (a.length == 0)
                return;
            var v:Number = Number(a[0]);
            Offsets(t, (v >> 16) & 255, (v >> 8) & 255, v & 255);
        }));
        add("KVGetRGBStr", function() { var t = __KVColorExtensions.Read(this); return String(t.rb * 65536 + t.gb * 256 + t.bb); });
        add("KVSetRGB2", Setter(function(t, a) {
            if (a.length > 0)
                Offsets(t, I(a[0]) & 255, I(a[1]) & 255, I(a[2]) & 255);
        }));
        add("KVGetRGB2", function() { var t = __KVColorExtensions.Read(this); return {rb: t.rb, gb: t.gb, bb: t.bb}; });
        add("KVSetBrightness", Setter(function(t, a) {
            var b:Number = I(a[0]);
            Multipliers(t, 100 - Math.abs(b));
            var o:Number = b > 0 ? int(b * 256 / 100) : 0;
            Offsets(t, o, o, o);
        }));
        add("KVGetBrightness", function() { var t = __KVColorExtensions.Read(this); return t.rb != 0 ? 100 - t.ra : t.ra - 100; });
        add("KVSetBrightOffset", Setter(function(t, a) { var o:Number = I(a[0]); Offsets(t, o, o, o); }));
        add("KVGetBrightOffset", function() { return __KVColorExtensions.Read(this).rb; });
        add("KVSetContrast", Setter(function(t, a) {
            var c:Number = I(a[0]);
            Multipliers(t, c);
            var o:Number = 128 - int(c * 128 / 100);
            Offsets(t, o, o, o);
        }));
        add("KVGetContrast", function() { return __KVColorExtensions.Read(this).ra; });
        add("KVSetTint", Setter(function(t, a) {
            var percent:Number = I(a[3]);
            Multipliers(t, 100 - percent);
            Offsets(t, int(percent * I(a[0]) / 100), int(percent * I(a[1]) / 100), int(percent * I(a[2]) / 100));
        }));
        add("KVGetTint", function() {
            var t = __KVColorExtensions.Read(this);
            var percent:Number = 100 - t.ra;
            return {percent: percent, r: int(t.rb * 100 / percent), g: int(t.gb * 100 / percent), b: int(t.bb * 100 / percent)};
        });
        add("KVSetTint2", Setter(function(t, a) {
            var rgb:Number = Number(a[0]);
            var percent:Number = I(a[1]);
            Multipliers(t, 100 - percent);
            Offsets(t, int(((rgb >> 16) & 255) * percent / 100), int(((rgb >> 8) & 255) * percent / 100),
                    int((rgb & 255) * percent / 100));
        }));
        add("KVGetTint2", function() {
            var t = __KVColorExtensions.Read(this);
            var percent:Number = 100 - t.ra;
            return {percent: percent,
                    rgb: (int(t.rb * 100 / percent) << 16) + (int(t.gb * 100 / percent) << 8) + int(t.bb * 100 / percent)};
        });
        add("KVSetTintOffset", Setter(function(t, a) { Offsets(t, I(a[0]), I(a[1]), I(a[2])); }));
        add("KVGetTintOffset", function() { var t = __KVColorExtensions.Read(this); return {r: t.rb, g: t.gb, b: t.bb}; });
        add("KVInvert", Setter(function(t, a) {
            t.ra = -t.ra;
            t.ga = -t.ga;
            t.ba = -t.ba;
            Offsets(t, 255 - t.rb, 255 - t.gb, 255 - t.bb);
        }));
        add("KVSetNegative", Setter(function(t, a) {
            var p:Number = I(a[0]);
            Multipliers(t, (50 - p) * 2);
            var o:Number = int(p * 255 / 100);
            Offsets(t, o, o, o);
        }));
        add("KVGetNegative", function() { return int(__KVColorExtensions.Read(this).rb * 100 / 255); });
        var channels:Array = [["Red", "r"], ["Green", "g"], ["Blue", "b"]];
        for (var i:Number = 0; i < channels.length; ++i) {
            var offset:String = channels[i][1] + "b";
            add("KVSet" + channels[i][0], Channel(offset, true));
            add("KVGet" + channels[i][0], Channel(offset, false));
        }
        for (var j:Number = 0; j < channels.length; ++j) {
            var multiplier:String = channels[j][1] + "a";
            add("KVSet" + channels[j][0] + "Percent", Channel(multiplier, true));
            add("KVGet" + channels[j][0] + "Percent", Channel(multiplier, false));
        }
        for (var k:Number = 0; k < channels.length; ++k) {
            var offsetName:String = channels[k][1] + "b";
            add("KVSet" + channels[k][0] + "Offset", Channel(offsetName, true));
            add("KVGet" + channels[k][0] + "Offset", Channel(offsetName, false));
        }
        _global.ASSetPropFlags(proto, names, 1);
    }

    // The setter or getter of one transform member.
    private static function Channel(member:String, set:Boolean):Function
    {
        if (set)
            return Setter(function(t, a) { t[member] = I(a[0]); });
        return function() { return __KVColorExtensions.Read(this)[member]; };
    }
}
