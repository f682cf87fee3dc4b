// KVPlaybackArchive and CompressPayload: the tour's playback archive and stored payloads.
#include "document/model/KVPlaybackArchive.h"

#include <zlib.h>

#include <cstdlib>
#include <utility>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationLayout.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

// Bit 31 marks the record for its own reader; no flush on delete.
constexpr uint32_t kPlaybackArchiveMode = KVArchive::modeStore | KVArchive::modeNoClose | KVArchive::modeUser2;
constexpr size_t kMemoryFileGrowth = 0x10000;

} // namespace

KVStoredPayload CompressPayload(const uint8_t* bytes, size_t size)
{
    KVStoredPayload payload;
    payload.rawSize = static_cast<uint32_t>(size);
    uLongf capacity = static_cast<uLongf>(size) * 2;
    payload.stored.resize(capacity);
    if (size == 0 || compress(payload.stored.data(), &capacity, bytes, static_cast<uLong>(size)) != Z_OK) {
        payload.stored.assign(bytes, bytes + size);
        return payload;
    }
    payload.stored.resize(capacity);
    return payload;
}

uint32_t PlaybackBackgroundColor(const KVPresentation& presentation)
{
    if (const KVPresentationLayout* layout = presentation.GetCurrentLayout())
        return layout->GetBackgroundColor();
    if (const KVPresentationLayout* layout = presentation.GetPresentationLayout())
        return layout->GetBackgroundColor();
    return presentation.GetPlaybackColor();
}

KVPlaybackArchive::KVPlaybackArchive(KVPresentation& presentation, DictionaryBuilder dictionary, uint32_t frameRate)
    : m_presentation(presentation), m_dictionary(std::move(dictionary)), m_frameRate(frameRate)
{
}

bool KVPlaybackArchive::WriteDictionary(KVArchive& ar)
{
    KVRef<KVRenderDictionary> dictionary = m_dictionary ? m_dictionary() : KVRef<KVRenderDictionary>();
    if (!dictionary)
        return false;
    dictionary->SetFlags(dictionary->GetFlags() | KVRenderDictionary::kLockText);
    {
        KVArchive::ContextScope scope(ar, dictionary.get());
        dictionary->Serialize(ar);
    }
    ar.WriteDWord(PlaybackBackgroundColor(m_presentation));
    ar.WriteDWord(m_frameRate);
    return true;
}

std::optional<KVStoredPayload> KVPlaybackArchive::Build()
{
    KVMemoryFile file(kMemoryFileGrowth, KVFile::typeUnicode);
    try {
        KVArchive ar(&file, kPlaybackArchiveMode, false, 4096);
        if (!WriteDictionary(ar))
            return std::nullopt;
        m_presentation.SerializePlayback(ar, true, nullptr);
        ar.Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return std::nullopt;
    }
    const auto length = static_cast<size_t>(file.GetLength());
    uint8_t* raw = file.Detach();
    KVStoredPayload payload = CompressPayload(raw, length);
    std::free(raw);
    return payload;
}
