// "KVSoundActor": plays a sound of the library with fades over the action's effect duration.
// Its child "KVActor" shows a speaker and the sound's name while the presentation is edited.
dynamic class sample.SoundActor extends __KVActor
{
    var mMotion:sample.Motion;
    var mSound:Sound;
    var mVolume:Number;
    var mPan:Number;

    function SoundActor()
    {
        KVDisplayName = "Sound";
        KVDescription = "Plays a sound with a fade in and out.";
        mMotion = new sample.Motion(this);
        mVolume = 100;
        mPan = 0;
        var badge:MovieClip = createEmptyMovieClip("KVActor", 1);
        sample.Draw.Rounded(badge, -24, -24, 48, 48, 10, sample.Draw.kTeal, 100);
        badge.beginFill(sample.Draw.kWhite, 100);
        badge.moveTo(-12, -6);
        badge.lineTo(-4, -6);
        badge.lineTo(6, -14);
        badge.lineTo(6, 14);
        badge.lineTo(-4, 6);
        badge.lineTo(-12, 6);
        badge.lineTo(-12, -6);
        badge.endFill();
        badge.lineStyle(2, sample.Draw.kWhite, 100);
        badge.moveTo(11, -7);
        badge.curveTo(16, 0, 11, 7);
        badge.lineStyle();
        badge.createTextField("KVSoundName", 2, -80, 28, 160, 22);
        var format:TextFormat = new TextFormat("_sans", 12, sample.Draw.kSlate, false, false, false, null, null,
                                               "center");
        badge.KVSoundName.setNewTextFormat(format);
        badge.KVSoundName.selectable = false;
        stop();
    }

    private function Seconds(aVariables:Object):Number
    {
        var seconds:Number = Number(aVariables.KVSoundEffectDuration);
        return isNaN(seconds) || seconds < 0 ? 0 : seconds * 1000;
    }

    // A new action: a fade still running ends (and reports) first.
    private function Begin(name:String, aVariables:Object):Boolean
    {
        mMotion.FinishAll();
        mSequenceActionName = name;
        mSequenceActionVariables = aVariables == undefined ? null : aVariables;
        return aVariables != undefined && aVariables != null && aVariables != "__KVAnalyzing__";
    }

    private function Report(aVariables:Object):Void
    {
        KVCallSequenceCallback(aVariables);
    }

    // Moves the volume (or the pan) to `to` over the effect duration, then reports.
    private function Fade(pan:Boolean, to:Number, ms:Number, done:Function):Void
    {
        var actor:sample.SoundActor = this;
        var from:Number = pan ? mPan : mVolume;
        var apply:Function = function(value:Number) {
            if (pan) {
                actor.mPan = value;
                actor.mSound.setPan(int(value));
            } else {
                actor.mVolume = value;
                actor.mSound.setVolume(int(value));
            }
        };
        if (ms <= 0) {
            apply(to);
            done();
            return;
        }
        mMotion.Ramp(from, to, ms, sample.Ease.InOutSine, apply, done);
    }

    function KVAddSound(aVariables:Object, aJump:Boolean):Void
    {
        var actor:sample.SoundActor = this;
        if (!Begin("KVAddSound", aVariables)) {
            mMotion.After(Seconds(aVariables), function() { actor.Report(aVariables); });
            return;
        }
        mSound = new Sound(this);
        mSound.attachSound(String(aVariables.KVSoundName));
        var target:Number = aVariables.KVSoundVolume == undefined ? 100 : Number(aVariables.KVSoundVolume);
        mPan = aVariables.KVSoundPan == undefined ? 0 : Number(aVariables.KVSoundPan);
        mSound.setPan(mPan);
        mVolume = aJump ? target : 0;
        mSound.setVolume(mVolume);
        mSound.start(0, aVariables.KVSoundLoops == undefined ? 1 : Number(aVariables.KVSoundLoops));
        Fade(false, target, aJump ? 0 : Seconds(aVariables), function() { actor.Report(aVariables); });
    }

    function KVRemoveSound(aVariables:Object, aJump:Boolean):Void
    {
        var actor:sample.SoundActor = this;
        Begin("KVRemoveSound", aVariables);
        Fade(false, 0, aJump ? 0 : Seconds(aVariables), function() {
            actor.mSound.stop();
            actor.Report(aVariables);
        });
    }

    function KVSoundVolume(aVariables:Object, aJump:Boolean):Void
    {
        var actor:sample.SoundActor = this;
        var to:Number = Begin("KVSoundVolume", aVariables) && aVariables.KVSoundVolume != undefined
            ? Number(aVariables.KVSoundVolume) : mVolume;
        Fade(false, to, aJump ? 0 : Seconds(aVariables), function() { actor.Report(aVariables); });
    }

    function KVSoundPan(aVariables:Object, aJump:Boolean):Void
    {
        var actor:sample.SoundActor = this;
        var to:Number = Begin("KVSoundPan", aVariables) && aVariables.KVSoundPan != undefined
            ? Number(aVariables.KVSoundPan) : mPan;
        Fade(true, to, aJump ? 0 : Seconds(aVariables), function() { actor.Report(aVariables); });
    }

    // Volume and pan together.
    function KVSoundTransform(aVariables:Object, aJump:Boolean):Void
    {
        var actor:sample.SoundActor = this;
        var real:Boolean = Begin("KVSoundTransform", aVariables);
        var ms:Number = aJump ? 0 : Seconds(aVariables);
        var volume:Number = real && aVariables.KVSoundVolume != undefined ? Number(aVariables.KVSoundVolume) : mVolume;
        var pan:Number = real && aVariables.KVSoundPan != undefined ? Number(aVariables.KVSoundPan) : mPan;
        Fade(true, pan, ms, function() {});
        Fade(false, volume, ms, function() { actor.Report(aVariables); });
    }
}
