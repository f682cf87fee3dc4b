// Reading a tour's stored preview presentation.
#include "document/model/KVTourPreview.h"

#include <zlib.h>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/file/KVLittleEndian.h"
#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/object/KVException.h"
#include "document/model/KVDocumentStreams.h"
#include "presentation/model/KVPresentation.h"
#include "swf/model/KVRenderDictionary.h"

namespace S = KVDocumentStreams;

namespace {

constexpr size_t kRecordHeader = 12;

} // namespace

void KVTourPreview::Clear()
{
    m_presentation = nullptr;
    m_dictionary = nullptr;
    m_backgroundColor = 0;
    m_frameRate = 0;
}

std::vector<uint8_t> KVTourPreview::ReadPayload(const uint8_t* record, size_t size)
{
    if (!record || size < kRecordHeader || KVGetU32(record) != 1)
        return {};
    const uint32_t rawSize = KVGetU32(record + 4);
    const uint32_t storedSize = KVGetU32(record + 8);
    // The stored bytes must be there, and what they claim to inflate to must be believable.
    if (rawSize == 0 || storedSize == 0 || storedSize > size - kRecordHeader || rawSize > kMaxPayload ||
        rawSize > uint64_t(storedSize) * kMaxInflateRatio + 64)
        return {};
    const uint8_t* stored = record + kRecordHeader;
    if (rawSize == storedSize)
        return std::vector<uint8_t>(stored, stored + storedSize);
    std::vector<uint8_t> payload(rawSize);
    uLongf length = rawSize;
    if (uncompress(payload.data(), &length, stored, storedSize) != Z_OK || length != rawSize)
        return {};
    return payload;
}

bool KVTourPreview::LoadPayload(const std::vector<uint8_t>& payload)
{
    Clear();
    if (payload.empty())
        return false;
    KVRef<KVRenderDictionary> dictionary(new KVRenderDictionary);
    dictionary->EnableUndo();
    KVRef<KVPresentation> presentation;
    try {
        KVMemoryFile file(const_cast<uint8_t*>(payload.data()), payload.size(), false);
        KVArchive ar(&file, KVArchive::modeLoad | KVArchive::modeUser2);
        ar.SetContext(dictionary.get());
        dictionary->Serialize(ar);
        m_backgroundColor = ar.ReadDWord();
        m_frameRate = ar.ReadDWord();
        presentation = KVRef<KVPresentation>(new KVPresentation);
        presentation->EnableUndo();
        presentation->SerializePlayback(ar, true, nullptr);
        ar.SetContext(nullptr);
        ar.Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        Clear();
        return false;
    }
    m_dictionary = std::move(dictionary);
    m_presentation = std::move(presentation);
    return true;
}

bool KVTourPreview::Load(const KVString& path)
{
    Clear();
    KVStorage storage;
    if (!storage.Open(path, S::kReadFile))
        return false;
    std::vector<uint8_t> record;
    try {
        KVStreamFile stream;
        if (!stream.OpenStream(&storage, KVString(S::kPreviewPresentation), S::kReadStream))
            return false;
        // The stream's own length bounds every size read from it.
        const uint64_t length = stream.GetLength();
        if (length < kRecordHeader || length > uint64_t(kMaxPayload) + kRecordHeader)
            return false;
        record.resize(static_cast<size_t>(length));
        if (stream.Read(record.data(), record.size()) != record.size())
            return false;
        stream.Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return false;
    }
    return LoadPayload(ReadPayload(record.data(), record.size()));
}
