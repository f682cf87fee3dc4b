// Time-based property tweens of one actor, stepped by a helper clip every frame; each tween calls
// its completion function once, after the end value is set.
class sample.Motion
{
    private var mClip:MovieClip;
    private var mTweens:Array;

    function Motion(owner:MovieClip)
    {
        mTweens = [];
        mClip = owner.createEmptyMovieClip("mMotion", 9000);
        var motion:sample.Motion = this;
        mClip.onEnterFrame = function() { motion.Step(); };
    }

    // Tweens target[property] to `to` over `ms` milliseconds; a tween already running on the same
    // property is replaced without its completion.
    function To(target:Object, property:String, to:Number, ms:Number, ease:Function, done:Function):Void
    {
        Cancel(target, property);
        mTweens.push({target: target, property: property, from: Number(target[property]), to: to,
                      start: getTimer(), ms: ms, ease: ease == undefined ? sample.Ease.OutCubic : ease, done: done});
    }

    // Runs apply(value) every frame from `from` to `to` over `ms` milliseconds (sound fades).
    function Ramp(from:Number, to:Number, ms:Number, ease:Function, apply:Function, done:Function):Void
    {
        mTweens.push({target: null, apply: apply, from: from, to: to, start: getTimer(), ms: ms,
                      ease: ease == undefined ? sample.Ease.OutCubic : ease, done: done});
    }

    // Calls `done` after `ms` milliseconds.
    function After(ms:Number, done:Function):Void
    {
        mTweens.push({target: null, start: getTimer(), ms: ms, done: done});
    }

    function Cancel(target:Object, property:String):Void
    {
        for (var i:Number = mTweens.length - 1; i >= 0; --i)
            if (mTweens[i].target == target && mTweens[i].property == property)
                mTweens.splice(i, 1);
    }

    // Sets every running tween to its end and calls the completions, so that each action that
    // was interrupted still reports; completions that start new motion are finished too.
    function FinishAll():Void
    {
        for (var rounds:Number = 0; rounds < 20 && mTweens.length > 0; ++rounds) {
            var tweens:Array = mTweens;
            mTweens = [];
            for (var i:Number = 0; i < tweens.length; ++i) {
                var tween:Object = tweens[i];
                if (tween.target != null)
                    tween.target[tween.property] = tween.to;
                else if (tween.apply != undefined)
                    tween.apply(tween.to);
            }
            for (var k:Number = 0; k < tweens.length; ++k)
                if (tweens[k].done != undefined)
                    tweens[k].done();
        }
    }

    function IsBusy():Boolean
    {
        return mTweens.length > 0;
    }

    function Step():Void
    {
        var now:Number = getTimer();
        var finished:Array = [];
        for (var i:Number = 0; i < mTweens.length; ++i) {
            var tween:Object = mTweens[i];
            var elapsed:Number = now - tween.start;
            if (elapsed >= tween.ms) {
                if (tween.target != null)
                    tween.target[tween.property] = tween.to;
                else if (tween.apply != undefined)
                    tween.apply(tween.to);
                finished.push(tween);
                mTweens.splice(i--, 1);
            } else if (tween.target != null) {
                tween.target[tween.property] = tween.ease(elapsed, tween.from, tween.to - tween.from, tween.ms);
            } else if (tween.apply != undefined) {
                tween.apply(tween.ease(elapsed, tween.from, tween.to - tween.from, tween.ms));
            }
        }
        for (var k:Number = 0; k < finished.length; ++k)
            if (finished[k].done != undefined)
                finished[k].done();
    }
}
