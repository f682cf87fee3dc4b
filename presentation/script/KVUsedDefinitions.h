// Marking the theme characters a presentation uses, so that publishing takes only those.
#pragma once

class KVRenderDefinition;
class KVRenderDictionary;

// Marks the definition used (bit 31 of its object flags) and, with a target dictionary, gives it
// an id there and the exported-first-frame flag; the definitions it depends on are marked the same.
void MarkUsedDefinition(KVRenderDefinition* definition, KVRenderDictionary* target);
