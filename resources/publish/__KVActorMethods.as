// The actor and presentation methods of MovieClip that a published movie's theme code calls:
// sequence reports, transform tweens, actor creation and the presentation's queries.
class __KVActorMethods
{
    static var kActorNames:Array = ["KVAddActorInterval", "KVExecuteAddActor", "KVSetTextProperties",
                                    "KVTransformActor", "KVTransformActorLoop", "KVTransformActorStop",
                                    "KVCallSequenceCallback"];
    static var kPresentationNames:Array = ["KVSequenceCallback", "KVCreateActorInstance", "KVCreateSoundActorInstance",
                                           "KVFindActionVariables", "IsEditingPresentation", "IsPlayingPresentation",
                                           "KVIgnoreMouseClick"];
    static var kProperties:Array = ["_x", "_y", "_xscale", "_yscale", "_alpha", "_rotation"];
    static var kVariables:Array = ["KVTransformX", "KVTransformY", "KVTransformScaleX", "KVTransformScaleY",
                                   "KVTransformAlpha", "KVTransformRotation"];
    static var kUnnamedTransform:String = "__KVTransform";
    static var kColorKeys:Array = ["aa", "ab", "ra", "rb", "ga", "gb", "ba", "bb"];

    static function Install():Void
    {
        var mc:Object = MovieClip.prototype;
        mc.KVAddActorInterval = AddActorInterval;
        mc.KVExecuteAddActor = ExecuteAddActor;
        mc.KVSetTextProperties = SetTextProperties;
        mc.KVTransformActor = TransformActor;
        mc.KVTransformActorLoop = TransformActorLoop;
        mc.KVTransformActorStop = TransformActorStop;
        mc.KVCallSequenceCallback = CallSequenceCallback;
        mc.KVSequenceCallback = SequenceCallback;
        mc.KVCreateActorInstance = CreateActorInstance;
        mc.KVCreateSoundActorInstance = CreateSoundActorInstance;
        mc.KVFindActionVariables = function() {};
        mc.IsEditingPresentation = function():Boolean { return false; };
        mc.IsPlayingPresentation = function():Boolean { return true; };
        mc.KVIgnoreMouseClick = function():Void { __KVPublishPlayer.sCurrent.IgnoreMouseClick(); };
        _global.ASSetPropFlags(mc, kActorNames.concat(kPresentationNames), 1);
    }

    // MovieClip.KVCallSequenceCallback(variables): reports the end of the clip's sequence action.
    static function CallSequenceCallback(variables:Object):Void
    {
        var clip:MovieClip = this;
        if (clip.mDoSequenceCallback != undefined && !clip.mDoSequenceCallback)
            return;
        var reporter:MovieClip = clip.mParentActor instanceof MovieClip ? clip.mParentActor : clip;
        NotifySequenceCallback(reporter, variables);
    }

    static function NotifySequenceCallback(reporter:MovieClip, variables:Object):Void
    {
        var presentation:MovieClip = reporter._root.mPresentationMovieClip;
        if (presentation != undefined)
            presentation.KVSequenceCallback(reporter, variables);
    }

    // MovieClip.KVSequenceCallback(actor, variables): the presentation clip hands it to the player.
    static function SequenceCallback(actor:MovieClip, variables:Object):Void
    {
        var player:__KVPublishPlayer = __KVPublishPlayer.sCurrent;
        if (player != null)
            player.OnSequenceCallback(actor, variables);
    }

    static function AddActorInterval(variables:Object, jump:Boolean):Void
    {
        var clip:MovieClip = this;
        if (clip.mSequenceIntervalID != undefined && clip.mSequenceIntervalID >= 0)
            clearInterval(clip.mSequenceIntervalID);
        clip.mSequenceIntervalID = -1;
        clip.KVAddActor(variables, jump);
    }

    static function ExecuteAddActor():Void
    {
        var player:__KVPublishPlayer = __KVPublishPlayer.sCurrent;
        if (player != null)
            player.ExecuteAddActor(this, true);
    }

    // MovieClip.KVSetTextProperties(field, text): a plain text, or a published text container.
    static function SetTextProperties(field:TextField, text:Object):Void
    {
        if (!(field instanceof TextField))
            return;
        if (typeof(text) == "string")
            field.text = String(text);
        else if (text instanceof Array)
            __KVTextFormat.Fill(field, text);
    }

    static function CreateActorInstance(linkage:String, parent:MovieClip, actor:Number, depth:Number, x:Number,
                                        y:Number, rotation:Number, xscale:Number, yscale:Number, alpha:Number):MovieClip
    {
        if (!(parent instanceof MovieClip))
            return undefined;
        var clip:MovieClip = parent.attachMovie(String(linkage), "KVA" + int(actor), int(depth));
        if (clip == undefined)
            return undefined;
        clip.KVActor = true;
        clip.mUniqueInstanceID = int(actor);
        Place(clip, x, y, rotation, xscale, yscale);
        clip._alpha = int(alpha);
        return clip;
    }

    static function CreateSoundActorInstance(linkage:String, actor:Number, depth:Number, x:Number, y:Number,
                                             rotation:Number, xscale:Number, yscale:Number):MovieClip
    {
        var presentation:MovieClip = this._root.mPresentationMovieClip;
        if (presentation == undefined)
            return undefined;
        var clip:MovieClip = presentation.attachMovie(String(linkage), "KVSA" + int(actor), int(depth));
        if (clip == undefined)
            return undefined;
        clip.KVSoundActor = true;
        clip.mUniqueInstanceID = int(actor);
        Place(clip, x, y, rotation, xscale, yscale);
        clip._alpha = 50;
        return clip;
    }

    private static function Place(clip:MovieClip, x:Number, y:Number, rotation:Number, xscale:Number,
                                  yscale:Number):Void
    {
        clip._x = Number(x);
        clip._y = Number(y);
        clip._rotation = Number(rotation);
        clip._xscale = Number(xscale);
        clip._yscale = Number(yscale);
    }

    private static function IsNumber(value):Boolean
    {
        return typeof(value) == "number";
    }

    // MovieClip.KVTransformActor(variables, jump): tweens the clip to the variables' targets and
    // reports the end; the record lives on the clip under the variables' "KVTransformName".
    static function TransformActor(variables:Object, jump:Boolean):Void
    {
        var clip:MovieClip = this;
        if (variables == undefined || variables == null)
            return;
        // A published transform carries no name; it runs under one of its own.
        var name:String = variables.KVTransformName == undefined ? kUnnamedTransform : String(variables.KVTransformName);
        if (clip[name] != undefined && clip[name].mIsTransform)
            StopTransform(clip, name);
        var record:Object = {mIsTransform: true, mVariables: variables, mStart: [], mChange: [], mColor: false};
        record.mDuration = IsNumber(variables.KVTransformDuration) ? variables.KVTransformDuration * 1000 : 0;
        record.mA = IsNumber(variables.KVTransformVarA) ? variables.KVTransformVarA : NaN;
        record.mP = IsNumber(variables.KVTransformVarB) ? variables.KVTransformVarB : NaN;
        var equation:String = typeof(variables.KVTransformEquation) == "string" ? variables.KVTransformEquation : "Linear";
        var ease:String = typeof(variables.KVTransformEase) == "string" ? variables.KVTransformEase : "InOut";
        record.mEquation = __KVEasing.Find(equation, ease);
        var moves:Boolean = false;
        for (var i:Number = 0; i < kProperties.length; ++i) {
            record.mStart[i] = Number(clip[kProperties[i]]);
            var target = variables[kVariables[i]];
            record.mChange[i] = IsNumber(target) ? target - record.mStart[i] : 0;
            if (record.mChange[i] != 0)
                moves = true;
        }
        var color:Object = variables.KVTransformColor;
        if (color != undefined && color != null) {
            var complete:Boolean = true;
            for (var k:Number = 0; k < kColorKeys.length; ++k)
                if (color[kColorKeys[k]] == undefined)
                    complete = false;
            if (complete) {
                record.mColorObject = new Color(clip);
                record.mColorStart = record.mColorObject.getTransform();
                record.mColorChange = {};
                for (var m:Number = 0; m < kColorKeys.length; ++m) {
                    var key:String = kColorKeys[m];
                    var limit:Number = key.charAt(1) == "a" ? 100 : 255;
                    var value:Number = Math.max(-limit, Math.min(limit, int(Number(color[key]))));
                    record.mColorChange[key] = value - record.mColorStart[key];
                }
                record.mColor = true;
            }
        }
        record.mStartTime = getTimer();
        clip[name] = record;
        if (jump || record.mEquation == null || !moves) {
            StopTransform(clip, name);
            return;
        }
        if (typeof(clip.OnTransformStart) == "function")
            clip.OnTransformStart();
        __KVPublishPlayer.sCurrent.AddTween(clip, name);
    }

    static function TransformActorLoop(name:String):Void
    {
        var clip:MovieClip = this;
        var key:String = typeof(name) == "string" ? name : "";
        var record:Object = clip[key];
        if (record == undefined || !record.mIsTransform)
            return;
        var elapsed:Number = getTimer() - record.mStartTime;
        if (elapsed > record.mDuration) {
            StopTransform(clip, key);
            return;
        }
        var f:Function = record.mEquation;
        for (var i:Number = 0; i < kProperties.length; ++i) {
            if (record.mChange[i] == 0)
                continue;
            var value:Number = f(elapsed, record.mStart[i], record.mChange[i], record.mDuration, record.mA, record.mP);
            clip[kProperties[i]] = i == 4 ? int(value) : value;
        }
        if (record.mColor) {
            var transform:Object = {};
            for (var k:Number = 0; k < kColorKeys.length; ++k) {
                var c:String = kColorKeys[k];
                transform[c] = int(f(elapsed, record.mColorStart[c], record.mColorChange[c], record.mDuration, record.mA,
                                     record.mP));
            }
            record.mColorObject.setTransform(transform);
        }
        if (typeof(clip.OnTransformInterval) == "function")
            clip.OnTransformInterval();
    }

    static function TransformActorStop():Void
    {
        StopTransform(this, "");
    }

    // Sets the end values, forgets the record and reports.
    static function StopTransform(clip:MovieClip, name:String):Void
    {
        var record:Object = clip[name];
        if (record == undefined || !record.mIsTransform)
            return;
        __KVPublishPlayer.sCurrent.RemoveTween(clip, name);
        for (var i:Number = 0; i < kProperties.length; ++i) {
            if (record.mChange[i] != 0) {
                var value:Number = record.mStart[i] + record.mChange[i];
                clip[kProperties[i]] = i == 4 ? int(value) : value;
            }
        }
        if (record.mColor) {
            var transform:Object = {};
            for (var k:Number = 0; k < kColorKeys.length; ++k)
                transform[kColorKeys[k]] = record.mColorStart[kColorKeys[k]] + record.mColorChange[kColorKeys[k]];
            record.mColorObject.setTransform(transform);
        }
        delete clip[name];
        if (typeof(clip.OnTransformStop) == "function")
            clip.OnTransformStop();
        else
            NotifySequenceCallback(clip, record.mVariables);
    }
}
