// Handing a dictionary to a definition that its owner holds outside the dictionary.
#pragma once

class KVRenderDefinition;
class KVRenderDictionary;

// Side definitions (font info, align zones, CSM settings, button sounds) share their owner's
// character id but never enter a dictionary, so moving one to another dictionary must not remove
// the owner's entry from the old one.
void GiveSideDictionary(KVRenderDefinition& side, KVRenderDictionary* dictionary);
