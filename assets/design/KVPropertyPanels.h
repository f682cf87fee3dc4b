// The property panels a theme describes for an actor action, brought into a point action's
// object of property values.
#pragma once

class KVOAsset;
class KVRenderActionObject;

// Adds the properties the sequence-action asset's "KVPanels" define (with their initial values),
// stamps every value with "KVCommandID", "KVTitle" and "KVAffectsVisuals", and removes the
// properties no longer defined. The replacement object's members, by variable name, stand in
// for the theme's "KVValue". Nothing happens without a value object.
void ReadPropertyPanels(KVOAsset* asset, KVRenderActionObject* values, KVRenderActionObject* replacement);
