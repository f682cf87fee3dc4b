// KVRenderSWFFilter: loading and saving entry points, the movie header and the root tag stream.
#include "swf/io/KVRenderSWFFilter.h"

#include <cstring>
#include <vector>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "core/util/KVModule.h"
#include "swf/io/KVSWFInflate.h"
#include "swf/model/KVRenderArchiveState.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSWFFilter, KVObject)

namespace {

constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kMinDeclaredLength = 21;

struct HandlerGuard {
    KVArchive& ar;
    KVObject* previous;
    HandlerGuard(KVArchive& archive, KVObject* handler)
        : ar(archive), previous(archive.SetUnregisteredTagHandler(handler)) {}
    ~HandlerGuard() { ar.SetUnregisteredTagHandler(previous); }
    HandlerGuard(const HandlerGuard&) = delete;
    HandlerGuard& operator=(const HandlerGuard&) = delete;
};

} // namespace

KVRenderSWFFilter::KVRenderSWFFilter() = default;

KVRenderSWFFilter::~KVRenderSWFFilter() = default;

bool KVRenderSWFFilter::Finish(bool result)
{
    if (m_selfDelete)
        delete this;
    return result;
}

bool KVRenderSWFFilter::LoadFromFile(KVFile& file, uint64_t size)
{
    m_inputSize = static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
    try {
        KVArchive ar(&file, KVArchive::modeLoad | KVArchive::modeSWF, false, 4096);
        KVRenderArchiveScope scope(ar, this, 8);
        Serialize(ar);
    } catch (KVException* e) {
        KVCaughtException guard(e);
    }
    return m_success;
}

bool KVRenderSWFFilter::LoadFile(const KVString& path, int32_t level, KVRenderer* renderer,
                                 KVRenderDictionary* dictionary, KVRenderSpriteDef* target, bool selfDelete)
{
    m_level = level;
    m_renderer = renderer;
    m_dictionary = dictionary;
    m_target = target;
    m_selfDelete = selfDelete;
    KVFile file;
    if (!file.Open(path, KVFile::modeRead | KVFile::typeUnicode))
        return Finish(false);
    bool result = LoadFromFile(file, file.GetLength());
    file.Abort();
    return Finish(result);
}

bool KVRenderSWFFilter::LoadMemory(const uint8_t* buffer, size_t length, int32_t level, KVRenderer* renderer,
                                   KVRenderDictionary* dictionary, KVRenderSpriteDef* target, bool selfDelete)
{
    m_level = level;
    m_renderer = renderer;
    m_dictionary = dictionary;
    m_target = target;
    m_selfDelete = selfDelete;
    if (!buffer || length == 0)
        return Finish(false);
    // Read only: the memory file never writes into the caller's bytes.
    KVMemoryFile file(const_cast<uint8_t*>(buffer), length, false);
    bool result = LoadFromFile(file, length);
    file.Detach();
    return Finish(result);
}

bool KVRenderSWFFilter::LoadResource(uint32_t resourceId, const KVString& resourceType, int32_t level,
                                     KVRenderer* renderer, KVRenderDictionary* dictionary, KVRenderSpriteDef* target,
                                     bool selfDelete)
{
    KVInstanceHandle module = FindResourceHandle(resourceId, resourceType);
    std::span<const unsigned char> data =
        module ? LoadResourceData(module, resourceType, resourceId) : std::span<const unsigned char>();
    if (data.empty()) {
        m_selfDelete = selfDelete;
        return Finish(false);
    }
    // A private copy, as the resource's bytes are shared.
    std::vector<uint8_t> copy(data.begin(), data.end());
    return LoadMemory(copy.data(), copy.size(), level, renderer, dictionary, target, selfDelete);
}

void KVRenderSWFFilter::Serialize(KVArchive& ar)
{
    if (ar.IsLoading())
        ReadMovieHeader(ar);
    else
        WriteMovie(ar);
}

void KVRenderSWFFilter::ReadMovieHeader(KVArchive& ar)
{
    m_success = true;
    uint8_t header[kHeaderSize] = {};
    if (ar.Read(header, kHeaderSize) < kHeaderSize) {
        m_success = false;
        return;
    }
    bool compressed = header[0] == 'C' && header[1] == 'W' && header[2] == 'S';
    bool plain = (header[0] == 'F' && header[1] == 'W' && header[2] == 'S') ||
                 (header[0] == 'T' && header[1] == 'F' && header[2] == 'W');
    if (!compressed && !plain)
        m_success = false;
    m_version = header[3];
    uint32_t stored = static_cast<uint32_t>(header[4]) | static_cast<uint32_t>(header[5]) << 8 |
                      static_cast<uint32_t>(header[6]) << 16 | static_cast<uint32_t>(header[7]) << 24;
    m_declaredLength = stored + kHeaderSize;
    if (m_declaredLength < kMinDeclaredLength)
        m_success = false;
    if (!m_success)
        return;

    if (!compressed) {
        m_inputSize = m_declaredLength;
        ReadBody(ar);
        return;
    }
    uint32_t compressedSize = m_inputSize > kHeaderSize ? m_inputSize - kHeaderSize : 0;
    std::vector<uint8_t> deflated = ar.ReadAllocated(compressedSize);
    std::vector<uint8_t> movie(header, header + kHeaderSize);
    if (!InflateMovieBody(deflated, m_declaredLength - kHeaderSize, movie)) {
        m_success = false;
        return;
    }
    deflated = {};
    KVMemoryFile file(movie.data(), movie.size(), false);
    {
        KVArchive inner(&file, KVArchive::modeLoad | KVArchive::modeSWF, false, 4096);
        KVRenderArchiveScope scope(inner, this, m_version);
        inner.Seek(kHeaderSize, KVFile::begin);
        ReadBody(inner);
    }
    file.Detach();
}

void KVRenderSWFFilter::ReadBody(KVArchive& ar)
{
    SetArchiveSWFVersion(ar, m_version);
    ReadSWFRectRecord(ar, m_frameRect);
    m_frameRate = ar.ReadWord();
    m_frameCount = ar.ReadWord();
    if (m_target) {
        m_target->SetFrameRate(m_frameRate);
        // Each frame but the last takes at least a ShowFrame record; more would stay empty.
        uint64_t left = m_declaredLength;
        if (KVFile* file = ar.GetFile())
            left = std::min<uint64_t>(left, file->GetLength());
        uint64_t position = ar.GetPosition();
        uint64_t fillable = (left > position ? (left - position) / 2 : 0) + 1;
        m_target->SetFrameCount(static_cast<int32_t>(std::min<uint64_t>(m_frameCount, fillable)));
    }
    try {
        ReadTags(ar);
    } catch (KVException* e) {
        // What was read before the damage stays; the header was good.
        KVCaughtException guard(e);
    }
    if (m_dictionary) {
        m_dictionary->ForEachDefinition([this](int32_t, KVRenderDefinition* definition) {
            if (auto* sprite = dynamic_cast<KVRenderSpriteDef*>(definition))
                sprite->SetFrameRate(m_frameRate);
        });
    }
}

void KVRenderSWFFilter::ReadTags(KVArchive& ar)
{
    HandlerGuard handler(ar, this);
    m_endSeen = false;
    while (!m_endSeen)
        TakeObject(ar.ReadObject());
}

void KVRenderSWFFilter::SetBackgroundColor(uint32_t color)
{
    m_backgroundColor = color;
}

KVRef<KVRenderDictionary> CreateMovieDictionary(KVRenderSpriteDef** root)
{
    auto* dictionary = new KVRenderDictionary();
    dictionary->EnableUndo();
    KVRef<KVRenderDictionary> held(dictionary);
    auto* sprite = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 0, dictionary);
    sprite->EnableUndo();
    dictionary->SetAt(KVRenderDictionary::kRootId, sprite);
    if (root)
        *root = sprite;
    return held;
}
