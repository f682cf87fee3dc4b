// What the program's actor class offers theme code; the player (or the publish shell) defines it.
intrinsic dynamic class __KVActor extends MovieClip
{
    var mSequenceIntervalID:Number;
    var mSequenceActionName:String;
    var mSequenceActionVariables:Object;
    var mParentActor:MovieClip;
    var mDoSequenceCallback:Boolean;
    var KVDisplayName:String;
    var KVDescription:String;

    function KVCallSequenceCallback(variables:Object):Void;
    function KVTransformActor(variables:Object, jump:Boolean):Void;
    function KVTransformActorStop():Void;
    function KVExecuteAddActor():Void;
    function KVSetTextProperties(field:TextField, text:Object):Void;
    function IsEditingPresentation():Boolean;
    function IsPlayingPresentation():Boolean;
    function KVIgnoreMouseClick():Void;
}
