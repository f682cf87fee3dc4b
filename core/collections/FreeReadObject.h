// Freeing what a failed load of an object list or array had read.
#pragma once

class KVObject;

// Frees an object read by a load that failed. A list or an array read inside it owns nothing,
// so its elements are freed with it.
void FreeReadObject(KVObject* object);
