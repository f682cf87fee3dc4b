// The base class of a theme's actors: the sequence members and the adoption of the clip as the
// actor of its pending add-actor action.
dynamic class __KVActor extends MovieClip
{
    var mSequenceIntervalID:Number;
    var mSequenceActionVariables:Object;
    var mSequenceActionName:String;
    var mParentActor:MovieClip;
    var mDoSequenceCallback:Boolean;

    function __KVActor()
    {
        mSequenceIntervalID = -1;
        mSequenceActionVariables = null;
        mSequenceActionName = "";
        mParentActor = null;
        mDoSequenceCallback = true;
        var player:__KVPublishPlayer = __KVPublishPlayer.sCurrent;
        if (player != null)
            player.ExecuteAddActor(this);
    }
}
