// The runtime of a published presentation: creates the presentation definition, plays its stops
// on the theme's actors and lets the viewer move between them.
class __KVPublishPlayer
{
    static var sCurrent:__KVPublishPlayer = null;
    static var kNoDelay:Number = 4294967295;

    var mRoot:MovieClip;
    var mClip:MovieClip;       // the presentation clip, "mPresentationMovieClip"
    var mDriver:MovieClip;     // steps the player every frame
    var mDefinition:Object;
    var mRootStop:Object;
    var mStop:Object = null;   // the current stop
    var mPending:Boolean = false;
    var mStartTime:Number = 0;
    var mFinishTime:Number = -1;
    var mAttaching:Object = null;
    var mAdopted:Array = [];
    var mTweens:Array = [];
    var mSoundTweens:Array = [];
    var mIgnoreClick:Boolean = false;
    var mReplaying:Boolean = false;
    var mControls:__KVPlayerControls = null;
    var mPicker:MovieClip = null;  // the theme's stop picker, when the movie carries it
    var mPickerShown:Boolean = false;
    var mPickerNested:Boolean = false;

    static function main(root:MovieClip):Void
    {
        __KVEasing.Install();
        __KVActorMethods.Install();
        __KVSoundTween.Install();
        __KVStringExtensions.Install();
        __KVDateExtensions.Install();
        __KVColorExtensions.Install();
        __KVArrayExtensions.Install();
        var player:__KVPublishPlayer = new __KVPublishPlayer(root);
        sCurrent = player;
        player.Start();
    }

    function __KVPublishPlayer(root:MovieClip)
    {
        mRoot = root;
    }

    function Start():Void
    {
        mRoot.stop();
        mClip = mRoot.attachMovie("__KVPresentationMovieClip", "mPresentationMovieClip", 1);
        if (mClip == undefined)
            mClip = mRoot.createEmptyMovieClip("mPresentationMovieClip", 1);
        mDriver = mRoot.createEmptyMovieClip("__KVPlayerDriver", 2);
        var player:__KVPublishPlayer = this;
        mDriver.onEnterFrame = function() { player.Tick(); };
        var input:Object = {};
        input.onKeyDown = function() { player.OnKey(Key.getCode(), Key.getAscii()); };
        input.onMouseUp = function() { player.OnClick(); };
        Key.addListener(input);
        Mouse.addListener(input);

        var definition = _global.__KVPresentationDefinition;
        if (typeof(definition) != "function") {
            trace("KVPublish: no presentation");
            return;
        }
        mDefinition = new definition();
        mRootStop = typeof(mDefinition.GetPresentationLayout) == "function" ? mDefinition.GetPresentationLayout()
                                                                             : mDefinition.mPresentationLayout;
        if (mRootStop == undefined || mRootStop == null) {
            trace("KVPublish: no presentation");
            return;
        }
        if (typeof(mRootStop.UpdateChainLengths) == "function")
            mRootStop.UpdateChainLengths();
        if (mDefinition.mPlayerControls)
            mControls = new __KVPlayerControls(mRoot, this, 3);
        if (!mDefinition.mInteractive) {
            mPicker = mRoot.attachMovie("KVPresentationPointPicker", "mPPPicker", 1000000);
            if (mPicker != undefined) {
                mPicker._visible = false;
                mPicker.SetBasePresentationPoint(mRootStop);
            }
        }
        Rewind();
    }

    // The layout's own stop sets the stage at once; its first point then plays, unless the
    // presentation is interactive and stays on the layout.
    function Rewind():Void
    {
        if (!mDefinition.mInteractive && mRootStop.mNext != null)
            BuildScene(mRootStop.mNext);
        else
            BuildScene(mRootStop);
    }

    // Removes every actor and tween from the stage.
    function ResetStage():Void
    {
        mTweens = [];
        mSoundTweens = [];
        mAdopted = [];
        stopAllSounds();
        for (var name:String in mClip) {
            var child = mClip[name];
            if (child instanceof MovieClip && child._parent == mClip && (child.KVActor || child.KVSoundActor))
                child.removeMovieClip();
        }
    }

    // The stage of a stop: the stops before it replayed to their end states, then the stop played.
    function BuildScene(target:Object):Void
    {
        ResetStage();
        var chain:Array = [];
        for (var stop:Object = target.mPrev; stop != null && chain.length < 100000; stop = stop.mPrev)
            chain.unshift(stop);
        mReplaying = true;
        for (var i:Number = 0; i < chain.length; ++i)
            ReplayStop(chain[i]);
        mReplaying = false;
        PlayStop(target);
    }

    function ResetActions(stop:Object):Void
    {
        var list:Array = stop.mActionList;
        for (var i:Number = 0; i < list.length; ++i) {
            list[i].mPerformed = false;
            list[i].mDone = false;
            list[i].mClip = null;
        }
    }

    // Performs a stop's actions at once, jumping each to its end, in the order of their start times.
    function ReplayStop(stop:Object):Void
    {
        mStop = stop;
        ResetActions(stop);
        var list:Array = stop.mActionList.concat();
        list.sortOn("mActionStartTime", Array.NUMERIC);
        for (var i:Number = 0; i < list.length; ++i) {
            var action:Object = list[i];
            Perform(action, true);
            var name:String = action.mSequenceActionName;
            if ((name == "KVRemoveActor" || name == "KVRemoveSound") && action.mClip != null)
                action.mClip.removeMovieClip();
        }
        mStop = null;
    }

    function PlayStop(stop:Object):Void
    {
        mStop = stop;
        ResetActions(stop);
        mPending = true;
        mFinishTime = -1;
        mStartTime = getTimer();
        trace("KVPublish: stop " + stop.mPointID);
        if (mControls != null)
            mControls.Update(stop);
    }

    function Tick():Void
    {
        var now:Number = getTimer();
        var tweens:Array = mTweens.concat();
        for (var i:Number = 0; i < tweens.length; ++i)
            tweens[i].clip.KVTransformActorLoop(tweens[i].name);
        var sounds:Array = mSoundTweens.concat();
        for (var s:Number = 0; s < sounds.length; ++s)
            sounds[s].KVTweenLoop();
        var adopted:Array = mAdopted;
        mAdopted = [];
        for (var a:Number = 0; a < adopted.length; ++a)
            adopted[a].mClip.KVAddActor(adopted[a].mActionVariables, false);
        if (mStop == null)
            return;
        if (mPending) {
            var elapsed:Number = now - mStartTime;
            var list:Array = mStop.mActionList;
            for (var k:Number = list.length - 1; k >= 0; --k)
                if (!list[k].mPerformed && list[k].mActionStartTime <= elapsed)
                    Perform(list[k], false);
            CheckDone();
        } else if (mFinishTime >= 0 && !WaitsForViewer(mStop)) {
            if (mStop.mAutoPlayDelay == 0 || now - mFinishTime > mStop.mAutoPlayDelay)
                PlayNext();
        }
    }

    static function WaitsForViewer(stop:Object):Boolean
    {
        var delay = stop.mAutoPlayDelay;
        return delay == undefined || delay < 0 || delay >= kNoDelay;
    }

    function FindAction(actionID:Number, actorID:Number):Object
    {
        var list:Array = mStop.mActionList;
        for (var i:Number = 0; i < list.length; ++i)
            if (list[i].mActionID == actionID && list[i].mActorInstanceID == actorID)
                return list[i];
        return null;
    }

    // Performs an action once, after the action it depends on.
    function Perform(action:Object, jump:Boolean):Void
    {
        if (action.mPerformed)
            return;
        if (action.mDependentActionID != undefined && action.mDependentActionID != -1) {
            var before:Object = FindAction(action.mDependentActionID, action.mDependentActorID);
            if (before != null && before != action && !before.mPerformed) {
                Perform(before, jump);
                if (!jump)
                    return;
            }
        }
        action.mPerformed = true;
        var name:String = action.mSequenceActionName;
        if (!mReplaying)
            trace("KVPublish: " + name + " " + ActorName(action));
        if (name == "KVAddActor")
            CreateActor(action, jump);
        else if (name == "KVAddSound")
            CreateSoundActor(action, jump);
        else
            Invoke(FindActorClip(action), action, jump);
    }

    static function ActorName(action:Object):String
    {
        var t:Number = action.mSequenceActionType;
        return (t >= 20 && t <= 29 ? "KVSA" : "KVA") + action.mActorInstanceID;
    }

    function ActorDepth(action:Object, sound:Boolean):Number
    {
        var depth:Number = Number(action.mActorDepth);
        if (!(depth > 0))
            return mClip.getNextHighestDepth();
        return sound ? 0x100000 - depth : depth;
    }

    function CreateActor(action:Object, jump:Boolean):Void
    {
        mAttaching = action;
        var clip:MovieClip = mClip.KVCreateActorInstance(action.mActorName, mClip, action.mActorInstanceID,
                                                         ActorDepth(action, false), action.mX, action.mY,
                                                         action.mRotation, action.mXScale, action.mYScale,
                                                         action.mAlpha);
        mAttaching = null;
        Invoke(clip, action, jump);
    }

    function CreateSoundActor(action:Object, jump:Boolean):Void
    {
        var clip:MovieClip = mClip.KVCreateSoundActorInstance("KVSoundActor", action.mActorInstanceID,
                                                              ActorDepth(action, true), action.mX, action.mY,
                                                              action.mRotation, action.mXScale, action.mYScale);
        if (clip != undefined) {
            var label:TextField = clip.KVActor.KVSoundName;
            if (label != undefined && action.mActionVariables.KVSoundName != undefined)
                label.text = String(action.mActionVariables.KVSoundName);
            clip._visible = false;
        }
        Invoke(clip, action, jump);
    }

    // Calls the action's sequence method on its actor; an action without actor or method is done.
    function Invoke(clip:MovieClip, action:Object, jump:Boolean):Void
    {
        var name:String = action.mSequenceActionName;
        if (!(clip instanceof MovieClip) || typeof(clip[name]) != "function") {
            action.mDone = true;
            return;
        }
        action.mClip = clip;
        clip[name](action.mActionVariables, jump);
    }

    // The actor of an action: its target path below the presentation clip, else "KVA%d" or "KVSA%d".
    function FindActorClip(action:Object):MovieClip
    {
        var byName:MovieClip = mClip[ActorName(action)];
        var path:String = action.mActorTarget;
        if (path == undefined || path == "")
            return byName instanceof MovieClip ? byName : null;
        var parts:Array = path.split(".");
        var found = mClip;
        for (var i:Number = 0; i < parts.length && found != undefined; ++i)
            if (parts[i] != "")
                found = found[parts[i]];
        if (found instanceof MovieClip && found.KVActor)
            return found;
        var outer:MovieClip = null;
        for (var up = found; up != undefined && up != mClip; up = up._parent)
            if (up.KVActor)
                outer = up;
        return outer != null && outer == byName ? outer : null;
    }

    // A clip made by theme code asks to be the actor of its pending add-actor action.
    function ExecuteAddActor(clip:MovieClip, explicit:Boolean):Void
    {
        if (mStop == null)
            return;
        var list:Array = mStop.mActionList;
        for (var i:Number = list.length - 1; i >= 0; --i) {
            var action:Object = list[i];
            if (action.mSequenceActionName != "KVAddActor" || ActorName(action) != clip._name)
                continue;
            clip.KVActor = true;
            clip.mUniqueInstanceID = action.mActorInstanceID;
            if (mAttaching == action || action.mClip == clip)
                return; // the player's own attach calls "KVAddActor" once it returns
            action.mPerformed = true;
            action.mClip = clip;
            mAdopted.push(action);
            return;
        }
    }

    // "KVSequenceCallback": the actor reports the end of the action whose variables it was given.
    function OnSequenceCallback(clip:MovieClip, variables:Object):Void
    {
        if (!(clip instanceof MovieClip) || variables == undefined || mStop == null)
            return;
        var list:Array = mStop.mActionList;
        for (var i:Number = list.length - 1; i >= 0; --i) {
            var action:Object = list[i];
            if (action.mActionVariables !== variables || action.mDone)
                continue;
            action.mDone = true;
            var name:String = action.mSequenceActionName;
            if (!mReplaying)
                trace("KVPublish: done " + name + " " + ActorName(action));
            if (name == "KVRemoveActor" || name == "KVRemoveSound")
                clip.removeMovieClip();
        }
        CheckDone();
    }

    function CheckDone():Void
    {
        if (!mPending || mReplaying)
            return;
        var list:Array = mStop.mActionList;
        for (var i:Number = 0; i < list.length; ++i)
            if (!list[i].mDone)
                return;
        mPending = false;
        mFinishTime = getTimer();
        trace("KVPublish: stop " + mStop.mPointID + " done");
    }

    function PlayNext():Void
    {
        mFinishTime = -1;
        if (mStop.mNext != null)
            PlayStop(mStop.mNext);
    }

    function PlayChild():Void
    {
        var child:Object = mStop.mLayoutList.length > 1 ? mStop.mLayoutList[1] : null;
        if (child != null)
            PlayStop(child);
        else
            PlayNext();
    }

    function CanAdvance():Boolean
    {
        return mStop != null && !mPending && WaitsForViewer(mStop);
    }

    function GoTo(stop:Object):Void
    {
        if (stop != null && stop != undefined && stop != mStop)
            BuildScene(stop);
    }

    function OnKey(code:Number, ascii:Number):Void
    {
        if (mStop == null)
            return;
        if (mPickerShown) {
            OnPickerKey(code);
            return;
        }
        if ((code == 45 || ascii == 66 || ascii == 98) && mPicker != undefined)
            ShowPicker(false);
        else if ((code == 46 || ascii == 78 || ascii == 110) && mPicker != undefined &&
                 (mStop.mNext != null || mStop.mLayoutList.length > 1))
            ShowPicker(true);
        else if (ascii == 32 && CanAdvance())
            PlayNext();
        else if (code == 13 && CanAdvance())
            PlayChild();
        else if (code == 39)
            GoTo(mStop.mNext);
        else if (code == 37)
            GoTo(mStop.mPrev);
        else if (code == 40)
            GoTo(mStop.mLayoutList.length > 1 ? mStop.mLayoutList[1] : null);
    }

    // The picker lists the stops; with `nested` its choice leads to the stop after the one picked.
    function ShowPicker(nested:Boolean):Void
    {
        mPicker.Show(nested);
        mPicker.SetCurrentPP(mStop);
        mPickerShown = true;
        mPickerNested = nested;
    }

    // Escape closes the picker; Enter closes it and goes to the stop chosen.
    function OnPickerKey(code:Number):Void
    {
        if (code != 27 && code != 13)
            return;
        mPicker.Hide();
        mPickerShown = false;
        if (code == 13) {
            var chosen:Object = mPicker.mSelectedPP;
            if (chosen != null && chosen != undefined && mPickerNested && chosen.mNext != null)
                chosen = chosen.mNext;
            GoTo(chosen);
        }
    }

    function OnClick():Void
    {
        if (mIgnoreClick) {
            mIgnoreClick = false;
            return;
        }
        if (mDefinition.mClickToAdvance && CanAdvance())
            PlayNext();
    }

    function IgnoreMouseClick():Void
    {
        mIgnoreClick = true;
    }

    function GetCurrentStop():Object
    {
        return mStop;
    }

    function AddTween(clip:MovieClip, name:String):Void
    {
        RemoveTween(clip, name);
        mTweens.push({clip: clip, name: name});
    }

    function RemoveTween(clip:MovieClip, name:String):Void
    {
        for (var i:Number = mTweens.length - 1; i >= 0; --i)
            if (mTweens[i].clip == clip && mTweens[i].name == name)
                mTweens.splice(i, 1);
    }

    function AddSoundTween(sound:Sound):Void
    {
        RemoveSoundTween(sound);
        mSoundTweens.push(sound);
    }

    function RemoveSoundTween(sound:Sound):Void
    {
        for (var i:Number = mSoundTweens.length - 1; i >= 0; --i)
            if (mSoundTweens[i] == sound)
                mSoundTweens.splice(i, 1);
    }
}
