// Sound.KVTween, KVTweenLoop and KVTweenStop for published movies: volume, pan and transform
// fades along an easing equation, with the OnTweenStart, OnTweenInterval and OnTweenStop callbacks.
class __KVSoundTween
{
    static var kTargets:Array = ["KVSoundVolume", "KVSoundPan", "KVSoundTransformLL", "KVSoundTransformLR",
                                 "KVSoundTransformRR", "KVSoundTransformRL"];
    static var kChannels:Array = ["ll", "lr", "rr", "rl"];

    static function Install():Void
    {
        var proto:Object = Sound.prototype;
        proto.KVTween = Tween;
        proto.KVTweenLoop = Loop;
        proto.KVTweenStop = Stop;
        _global.ASSetPropFlags(proto, ["KVTween", "KVTweenLoop", "KVTweenStop"], 1);
    }

    private static function Values(sound:Sound):Array
    {
        var transform:Object = sound.getTransform();
        var values:Array = [Number(sound.getVolume()), Number(sound.getPan())];
        for (var i:Number = 0; i < kChannels.length; ++i)
            values.push(transform[kChannels[i]] == undefined ? 0 : Number(transform[kChannels[i]]));
        return values;
    }

    private static function Apply(sound:Sound, record:Object, values:Array):Void
    {
        if (record.mChange[0] != 0)
            sound.setVolume(int(values[0]));
        if (record.mChange[1] != 0)
            sound.setPan(int(values[1]));
        if (record.mChange[2] != 0 || record.mChange[3] != 0 || record.mChange[4] != 0 || record.mChange[5] != 0)
            sound.setTransform({ll: int(values[2]), lr: int(values[3]), rr: int(values[4]), rl: int(values[5])});
    }

    static function Tween(targets:Object, name, equation, ease, duration, a, p, finish):Void
    {
        var sound:Sound = this;
        var record:Object = {mTargets: targets, mName: String(name), mChange: [], mStart: []};
        record.mDuration = duration == undefined ? 0 : Number(duration) * 1000;
        record.mA = a == undefined ? NaN : Number(a);
        record.mP = p == undefined ? NaN : Number(p);
        record.mEquation = __KVEasing.Lookup(equation == undefined ? "" : String(equation),
                                             ease == undefined ? "" : String(ease));
        if (sound.__KVTweenRecord != undefined)
            Stop.call(sound);
        record.mStart = Values(sound);
        for (var i:Number = 0; i < kTargets.length; ++i) {
            var target = targets == undefined ? undefined : targets[kTargets[i]];
            record.mChange[i] = target == undefined ? 0 : Number(target) - record.mStart[i];
        }
        sound.__KVTweenRecord = record;
        _global.ASSetPropFlags(sound, "__KVTweenRecord", 1);
        record.mStartTime = getTimer();
        var moves:Boolean = false;
        for (var k:Number = 0; k < record.mChange.length; ++k)
            if (record.mChange[k] != 0)
                moves = true;
        if ((finish != undefined && Boolean(finish)) || !moves) {
            Stop.call(sound);
            return;
        }
        if (typeof(sound.OnTweenStart) == "function")
            sound.OnTweenStart(record.mName);
        __KVPublishPlayer.sCurrent.AddSoundTween(sound);
    }

    static function Loop():Void
    {
        var sound:Sound = this;
        var record:Object = sound.__KVTweenRecord;
        if (record == undefined)
            return;
        var elapsed:Number = getTimer() - record.mStartTime;
        if (elapsed > record.mDuration) {
            Stop.call(sound);
            return;
        }
        var values:Array = [];
        for (var i:Number = 0; i < record.mStart.length; ++i)
            values[i] = record.mChange[i] == 0 ? record.mStart[i]
                : record.mEquation(elapsed, record.mStart[i], record.mChange[i], record.mDuration, record.mA, record.mP);
        Apply(sound, record, values);
        if (typeof(sound.OnTweenInterval) == "function")
            sound.OnTweenInterval(record.mName);
    }

    static function Stop():Void
    {
        var sound:Sound = this;
        var record:Object = sound.__KVTweenRecord;
        if (record == undefined)
            return;
        __KVPublishPlayer.sCurrent.RemoveSoundTween(sound);
        var values:Array = [];
        for (var i:Number = 0; i < record.mStart.length; ++i)
            values[i] = record.mStart[i] + record.mChange[i];
        Apply(sound, record, values);
        delete sound.__KVTweenRecord;
        if (typeof(sound.OnTweenStop) == "function")
            sound.OnTweenStop(record.mName, record.mTargets);
    }
}
