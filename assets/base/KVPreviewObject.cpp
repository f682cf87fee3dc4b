// The preview object interface's stored word.
#include "assets/base/KVPreviewObject.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

void KVPreviewObject::SerializePreview(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteDWord(m_previewFlags);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    m_previewFlags = ar.ReadDWord();
}
