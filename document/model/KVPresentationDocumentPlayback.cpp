// The playback archive of a tour: the publish dictionary without the shell, the stage colour, the
// theme's frame rate and the playback tree, compressed; the preview stream and the viewer file
// carry it.
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "document/model/KVPresentationDocument.h"
#include "swf/model/KVRenderDictionary.h"

bool KVPresentationDocument::WritePlaybackDictionary(KVArchive& ar)
{
    if (!m_publishBuilder || !m_presentation || !m_theme)
        return false;
    KVRef<KVRenderDictionary> dictionary = m_publishBuilder(*this, false, true);
    if (!dictionary)
        return false;
    dictionary->SetFlags(dictionary->GetFlags() | KVRenderDictionary::kLockText);
    KVObject* context = ar.GetContext();
    ar.SetContext(dictionary.get());
    try {
        dictionary->Serialize(ar);
    } catch (...) {
        ar.SetContext(context);
        throw;
    }
    ar.SetContext(context);
    ar.WriteDWord(GetStageBackgroundColor());
    ar.WriteDWord(m_theme->GetFrameRate());
    return true;
}

bool KVPresentationDocument::WritePlaybackArchive(KVFile& file)
{
    KVArchive ar(&file, KVArchive::modeStore | KVArchive::modeNoClose | KVArchive::modeUser2);
    if (!WritePlaybackDictionary(ar))
        return false;
    m_presentation->SerializePlayback(ar, true, nullptr);
    ar.Close();
    return true;
}

std::optional<std::vector<uint8_t>> KVPresentationDocument::BuildPlaybackArchive(uint32_t& rawSize,
                                                                                  uint32_t& storedSize)
{
    rawSize = storedSize = 0;
    KVMemoryFile file(0x10000, KVFile::typeUnicode);
    try {
        if (!WritePlaybackArchive(file))
            return std::nullopt;
    } catch (KVException* e) {
        // The preview is a convenience of the start page: the tour is saved without it.
        KVCaughtException guard(e);
        return std::nullopt;
    }
    const size_t length = static_cast<size_t>(file.GetLength());
    uint8_t* raw = file.Detach();
    std::vector<uint8_t> stored(length * 2 + 64);
    uLongf storedLength = static_cast<uLongf>(stored.size());
    if (length > 0 && compress(stored.data(), &storedLength, raw, static_cast<uLong>(length)) == Z_OK) {
        stored.resize(storedLength);
    } else {
        stored.assign(raw, raw + length);
    }
    std::free(raw);
    rawSize = static_cast<uint32_t>(length);
    storedSize = static_cast<uint32_t>(stored.size());
    return stored;
}
