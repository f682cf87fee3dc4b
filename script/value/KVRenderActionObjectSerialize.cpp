// Script values: storing and loading a value through an archive.
#include "script/text/KVActionValueArchive.h"
#include "script/value/KVRenderActionObject.h"

void KVRenderActionObject::Serialize(KVArchive& ar)
{
    // A counted object stores itself (an Array with its elements); any other value stores its
    // payload, and a reference the object it designates.
    if (IsHeap())
        SerializeActionObjectPart(ar, *this, m_owner);
    else
        SerializeActionValue(ar, *this, m_owner);
}
