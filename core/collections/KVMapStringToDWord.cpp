// The text → u32 map and its stored form.
#include "core/collections/KVMapStringToDWord.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVMapStringToDWord, KVObject)

void KVMapStringToDWord::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive != IsCaseSensitive())
        m_table.SetTraits(KVStringHashTraits{caseSensitive});
}

void KVMapStringToDWord::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteCount(static_cast<uint32_t>(GetCount()));
        KVPOSITION pos = GetStartPosition();
        while (pos) {
            const auto* entry = m_table.NextEntry(pos);
            ar.WriteString(entry->key);
            ar.WriteDWord(entry->value);
        }
    } else {
        if (ar.ReadDWord() != 1)
            ThrowArchiveException(KVArchiveException::badSchema);
        uint32_t count = ar.ReadCount();
        for (uint32_t i = 0; i < count; ++i) {
            KVString key = ar.ReadString();
            uint32_t value = ar.ReadDWord();
            SetAt(key, value);
        }
    }
}
