// SerializeElements for strings: a u32 count, then each string in the archive's string form.
#include "core/file/KVArchive.h"
#include "core/string/KVString.h"

void SerializeElements(KVArchive& ar, KVString* elements, int count)
{
    if (ar.IsStoring()) {
        const uint32_t stored = count > 0 ? static_cast<uint32_t>(count) : 0;
        ar.WriteDWord(stored);
        for (uint32_t i = 0; i < stored; ++i)
            ar.WriteString(elements[i]);
        return;
    }
    const uint32_t stored = ar.ReadDWord();
    const uint32_t room = count > 0 ? static_cast<uint32_t>(count) : 0;
    for (uint32_t i = 0; i < stored; ++i) {
        // Strings beyond the caller's elements are read and dropped, so the archive stays in
        // step with what follows them.
        KVString text = ar.ReadString();
        if (i < room)
            elements[i] = std::move(text);
    }
}
