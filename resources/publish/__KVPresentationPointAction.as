// One point action of a published stop: what the generated scene constructor writes for it.
dynamic class __KVPresentationPointAction
{
    var mActionDuration:Number = 0;
    var mActionID:Number = -1;
    var mActionStartTime:Number = 0;
    var mSequenceActionName:String = "";
    var mSequenceActionType:Number = 0;
    var mActorName:String = "";
    var mActorInstanceID:Number = -1;
    var mActorDepth:Number = 0;
    var mActorTarget:String = "";
    var mDependentActionID:Number = -1;
    var mDependentActorID:Number = -1;
    var mAlpha:Number = 100;
    var mX:Number = 0;
    var mY:Number = 0;
    var mXScale:Number = 100;
    var mYScale:Number = 100;
    var mRotation:Number = 0;
    var mActionVariables:Object = null;
    // Run state kept by the player.
    var mPerformed:Boolean = false;
    var mDone:Boolean = false;

    function __KVPresentationPointAction()
    {
    }

    // True for the sound actions, whose actors are named "KVSA%d".
    function IsSoundAction():Boolean
    {
        return mSequenceActionType >= 20 && mSequenceActionType <= 29;
    }

    function ActorClipName():String
    {
        return (IsSoundAction() ? "KVSA" : "KVA") + mActorInstanceID;
    }
}
