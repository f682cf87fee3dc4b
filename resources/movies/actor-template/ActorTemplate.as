/*
	##class_name## - an actor of this theme.

	Inherited from __KVActor:
		KVDisplayName             the actor's name as the program shows it
		KVDescription             the actor's description as the program shows it
		mSequenceActionName       the sequence action running now ("KVAddActor", "KVRemoveActor", ...)
		mSequenceActionVariables  the variables object of that action

	The timeline plays the frame labels named below. Whatever a label's frames do, they end by
	calling KVCallSequenceCallback(mSequenceActionVariables) so that the presentation goes on.
	The regions between the KVO_ comment lines are kept up to date by the program: one property
	method per media container. Do not edit them by hand.
*/
class ##class_name## extends __KVActor
{
	// KVO_VARIABLES ##class_name##
	// KVO_VARIABLES

	function ##class_name##()
	{
		super();
		trace("##class_name## constructor called.");
		KVDisplayName = "Display Name";
		KVDescription = "Place your Actor's description here.";
		// KVO_INIT_VARIABLES ##class_name##
		// KVO_INIT_VARIABLES
	}

	// Adds the actor: "KVJump" shows its final state at once, "KVAdd" animates it in.
	function KVAddActor(aVariables:Object, aJump:Boolean):Void
	{
		SetProperties(aVariables);
		mSequenceActionName = "KVAddActor";
		if (aJump)
			gotoAndPlay("KVJump");
		else
			gotoAndPlay("KVAdd");
	}

	// Removes the actor: "KVRemoveStop" at once, "KVRemove" animated.
	function KVRemoveActor(aVariables:Object, aJump:Boolean):Void
	{
		mSequenceActionVariables = (aVariables == undefined) ? null : aVariables;
		mSequenceActionName = "KVRemoveActor";
		if (aJump)
			gotoAndPlay("KVRemoveStop");
		else
			gotoAndPlay("KVRemove");
	}

	// Shows the actor in the program's previews.
	function KVPreview(aVariables:Object, aJump:Boolean):Void
	{
		SetProperties(aVariables);
		mSequenceActionName = "KVPreview";
		// if (aVariables == "__KVAnalyzing__") return;
		gotoAndPlay("KVJump");
	}

	function SetProperties(aVariables:Object):Void
	{
		mSequenceActionVariables = (aVariables == undefined) ? null : aVariables;
		// KVO_CALL_PROPERTY_METHODS ##class_name##
		// KVO_CALL_PROPERTY_METHODS
	}

	// KVO_PROPERTY_METHODS ##class_name##
	// KVO_PROPERTY_METHODS
}
