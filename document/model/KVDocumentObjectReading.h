// Reading the tour file's stored objects: one object of an expected class, and definitions read
// into the theme's dictionary.
#pragma once

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "swf/model/KVRenderDictionary.h"

// One tagged object of the class T read from the archive, with undo on; any other object (or
// none) is a damaged file.
template <class T>
T* ReadObjectOf(KVArchive& ar)
{
    KVObject* object = ar.ReadObject();
    T* typed = dynamic_cast<T*>(object);
    if (!typed) {
        delete object;
        ThrowArchiveException(KVArchiveException::badSchema);
    }
    typed->EnableUndo();
    return typed;
}

// Definitions stored after an object, read with the dictionary as the archive's context.
inline void ReadDefinitionsInto(KVArchive& ar, KVRenderDictionary* dictionary)
{
    KVArchive::ContextScope scope(ar, dictionary);
    dictionary->Serialize(ar);
}
