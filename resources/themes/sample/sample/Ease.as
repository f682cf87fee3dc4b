// The easing curves of the sample theme's own motion (time t of duration d, from b by c).
class sample.Ease
{
    static function OutCubic(t:Number, b:Number, c:Number, d:Number):Number
    {
        var u:Number = t / d - 1;
        return c * (u * u * u + 1) + b;
    }

    static function InCubic(t:Number, b:Number, c:Number, d:Number):Number
    {
        var u:Number = t / d;
        return c * u * u * u + b;
    }

    static function InOutSine(t:Number, b:Number, c:Number, d:Number):Number
    {
        return b - (c / 2) * (Math.cos(Math.PI * t / d) - 1);
    }

    // Settles just past the target and back, for zooms.
    static function OutBack(t:Number, b:Number, c:Number, d:Number):Number
    {
        var s:Number = 1.4;
        var u:Number = t / d - 1;
        return c * (u * u * ((s + 1) * u + s) + 1) + b;
    }
}
