// The easing equations of the player's tweens (t, b, c, d, a, p), their lookup by name, and the
// "KV..." easing methods of Math for published movies.
class __KVEasing
{
    // The single-precision values widened, as the player's equations use them.
    static var kPi:Number = 3.1415927410125732;
    static var kHalfPi:Number = 1.5707963705062866;
    static var kTwoPi:Number = 6.2831854820251465;

    static function Linear(t:Number, b:Number, c:Number, d:Number):Number { return c * (t / d) + b; }

    static function InQuad(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d; return c * u * u + b; }
    static function OutQuad(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d; return -c * u * (u - 2) + b; }
    static function InOutQuad(t:Number, b:Number, c:Number, d:Number):Number
    {
        var w:Number = t / (0.5 * d);
        if (w < 1)
            return (c / 2) * w * w + b;
        var v:Number = w - 1;
        return -(c / 2) * (v * (v - 2) - 1) + b;
    }

    static function InCubic(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d; return c * u * u * u + b; }
    static function OutCubic(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d - 1; return c * (u * u * u + 1) + b; }
    static function InOutCubic(t:Number, b:Number, c:Number, d:Number):Number
    {
        var w:Number = t / (0.5 * d);
        if (w < 1)
            return (c / 2) * w * w * w + b;
        w -= 2;
        return (c / 2) * (w * w * w + 2) + b;
    }

    static function InQuart(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d; return c * u * u * u * u + b; }
    static function OutQuart(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d - 1; return c * (1 - u * u * u * u) + b; }
    static function InOutQuart(t:Number, b:Number, c:Number, d:Number):Number
    {
        var w:Number = t / (0.5 * d);
        if (w < 1)
            return (c / 2) * w * w * w * w + b;
        w -= 2;
        return b - (c / 2) * (w * w * w * w - 2);
    }

    static function InQuint(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d; return c * u * u * u * u * u + b; }
    static function OutQuint(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d - 1; return c * (u * u * u * u * u + 1) + b; }
    static function InOutQuint(t:Number, b:Number, c:Number, d:Number):Number
    {
        var w:Number = t / (0.5 * d);
        if (w < 1)
            return (c / 2) * w * w * w * w * w + b;
        w -= 2;
        return (c / 2) * (w * w * w * w * w + 2) + b;
    }

    static function InSine(t:Number, b:Number, c:Number, d:Number):Number { return c - c * Math.cos(t / d * kHalfPi) + b; }
    static function OutSine(t:Number, b:Number, c:Number, d:Number):Number { return c * Math.sin(t / d * kHalfPi) + b; }
    static function InOutSine(t:Number, b:Number, c:Number, d:Number):Number { return b - (c / 2) * (Math.cos(t * kPi / d) - 1); }

    static function InExpo(t:Number, b:Number, c:Number, d:Number):Number
    {
        return t == 0 ? b : c * Math.pow(2, 10 * (t / d - 1)) + b;
    }
    static function OutExpo(t:Number, b:Number, c:Number, d:Number):Number
    {
        return t == d ? b + c : c * (1 - Math.pow(2, -10 * t / d)) + b;
    }
    static function InOutExpo(t:Number, b:Number, c:Number, d:Number):Number
    {
        if (t == 0)
            return b;
        if (t == d)
            return b + c;
        var w:Number = t / (0.5 * d);
        if (w < 1)
            return (c / 2) * Math.pow(2, 10 * (w - 1)) + b;
        return (c / 2) * (2 - Math.pow(2, -10 * (w - 1))) + b;
    }

    static function InCirc(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d; return b - c * (Math.sqrt(1 - u * u) - 1); }
    static function OutCirc(t:Number, b:Number, c:Number, d:Number):Number { var u:Number = t / d - 1; return c * Math.sqrt(1 - u * u) + b; }
    static function InOutCirc(t:Number, b:Number, c:Number, d:Number):Number
    {
        var w:Number = t / (0.5 * d);
        if (w < 1)
            return b - (c / 2) * (Math.sqrt(1 - w * w) - 1);
        w -= 2;
        return (c / 2) * (Math.sqrt(1 - w * w) + 1) + b;
    }

    // A missing amplitude or period arrives as undefined or NaN; only a period of 0 takes the default.
    private static function ElasticShape(c:Number, a:Number, p:Number):Object
    {
        var shape:Object = {a: a, s: 0};
        if (!(a >= Math.abs(c))) {
            shape.a = c;
            shape.s = p * 0.25;
        } else {
            shape.s = (p / kTwoPi) * Math.asin(c / a);
        }
        return shape;
    }

    static function InElastic(t:Number, b:Number, c:Number, d:Number, a:Number, p:Number):Number
    {
        if (t == 0)
            return b;
        var u:Number = t / d;
        if (u == 1)
            return b + c;
        if (p == 0)
            p = 0.3 * d;
        var shape:Object = ElasticShape(c, a, p);
        return b - shape.a * Math.pow(2, 10 * (u - 1)) * Math.sin(((u - 1) * d - shape.s) * kTwoPi / p);
    }
    static function OutElastic(t:Number, b:Number, c:Number, d:Number, a:Number, p:Number):Number
    {
        if (t == 0)
            return b;
        var u:Number = t / d;
        if (u == 1)
            return b + c;
        if (p == 0)
            p = 0.3 * d;
        var shape:Object = ElasticShape(c, a, p);
        return shape.a * Math.pow(2, -10 * u) * Math.sin((u * d - shape.s) * kTwoPi / p) + c + b;
    }
    static function InOutElastic(t:Number, b:Number, c:Number, d:Number, a:Number, p:Number):Number
    {
        if (t == 0)
            return b;
        var w:Number = t / (d / 2);
        if (w == 2)
            return b + c;
        if (p == 0)
            p = 0.44999999999999996 * d;
        var shape:Object = ElasticShape(c, a, p);
        var v:Number = w - 1;
        if (w < 1)
            return b - 0.5 * shape.a * Math.pow(2, 10 * v) * Math.sin((v * d - shape.s) * kTwoPi / p);
        return shape.a * Math.pow(2, -10 * v) * Math.sin((v * d - shape.s) * kTwoPi / p) * 0.5 + c + b;
    }

    private static function Overshoot(s:Number, fallback:Number):Number
    {
        return (s == undefined || isNaN(s)) ? fallback : s;
    }
    static function InBack(t:Number, b:Number, c:Number, d:Number, s:Number):Number
    {
        s = Overshoot(s, 1.70158);
        var u:Number = t / d;
        return c * u * u * ((s + 1) * u - s) + b;
    }
    static function OutBack(t:Number, b:Number, c:Number, d:Number, s:Number):Number
    {
        s = Overshoot(s, 1.70158);
        var v:Number = t / d - 1;
        return c * (v * v * ((s + 1) * v + s) + 1) + b;
    }
    static function InOutBack(t:Number, b:Number, c:Number, d:Number, s:Number):Number
    {
        s = Overshoot(s, 1.5) * 1.525;
        var w:Number = t / (0.5 * d);
        if (w < 1)
            return (c / 2) * w * w * ((s + 1) * w - s) + b;
        var v:Number = w - 2;
        return (c / 2) * (v * v * ((s + 1) * v + s) + 2) + b;
    }

    static function OutBounce(t:Number, b:Number, c:Number, d:Number):Number
    {
        var u:Number = t / d;
        var k:Number = 7.5625;
        if (u < 1 / 2.75)
            return c * (k * u * u) + b;
        var v:Number;
        if (u < 2 / 2.75) {
            v = u - 1.5 / 2.75;
            return c * (k * v * v + 0.75) + b;
        }
        if (u < 2.5 / 2.75) {
            v = u - 2.25 / 2.75;
            return c * (k * v * v + 0.9375) + b;
        }
        v = u - 2.625 / 2.75;
        return c * (k * v * v + 0.984375) + b;
    }
    static function InBounce(t:Number, b:Number, c:Number, d:Number):Number
    {
        return c - OutBounce(d - t, 0, c, d) + b;
    }
    static function InOutBounce(t:Number, b:Number, c:Number, d:Number):Number
    {
        if (t < d / 2)
            return InBounce(2 * t, 0, c, d) * 0.5 + b;
        return OutBounce(2 * t - d, 0, c, d) * 0.5 + c * 0.5 + b;
    }

    static var kFamilies:Array = ["Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Elastic", "Back", "Bounce"];
    static var kEases:Array = ["In", "Out", "InOut"];

    // The equation of an equation and ease name (case-blind); null for a pair that names none,
    // and Linear for "Linear" whatever the ease.
    static function Find(equation:String, ease:String):Function
    {
        var e:String = String(equation).toLowerCase();
        if (e == "linear")
            return Linear;
        for (var i:Number = 0; i < kFamilies.length; ++i) {
            if (kFamilies[i].toLowerCase() != e)
                continue;
            for (var j:Number = 0; j < kEases.length; ++j)
                if (kEases[j].toLowerCase() == String(ease).toLowerCase())
                    return __KVEasing[kEases[j] + kFamilies[i]];
            return null;
        }
        return null;
    }

    // As Find, but Linear where Find has none (the sound tween's lookup).
    static function Lookup(equation:String, ease:String):Function
    {
        var f:Function = Find(equation, ease);
        return f == null ? Linear : f;
    }

    // Math.KVLinearTween, Math.KVEaseInQuad ... Math.KVEaseInOutBounce (the quint family has none).
    static function Install():Void
    {
        var names:Array = ["Quad", "Cubic", "Quart", "Sine", "Expo", "Circ", "Elastic", "Back", "Bounce"];
        Math["KVLinearTween"] = Linear;
        var added:Array = ["KVLinearTween"];
        for (var i:Number = 0; i < names.length; ++i)
            for (var j:Number = 0; j < kEases.length; ++j) {
                var name:String = "KVEase" + kEases[j] + names[i];
                Math[name] = __KVEasing[kEases[j] + names[i]];
                added.push(name);
            }
        _global.ASSetPropFlags(Math, added, 1);
    }
}
