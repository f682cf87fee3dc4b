// KVRenderActionTextFormatBlock and its list: copying and the stored form.
#include "script/text/KVRenderActionTextFormatBlock.h"

#include <memory>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

KV_IMPLEMENT_SERIAL(KVRenderActionTextFormatBlock, KVObject, 1120, kKVSchemaVersionable | 1)
KV_IMPLEMENT_SERIAL(KVRenderActionTextFormatBlockList, KVObject, 1121, kKVSchemaVersionable | 1)

namespace {

constexpr uint32_t kBlockVersion = 1;
constexpr uint32_t kListVersion = 1;

} // namespace

KVRenderActionTextFormatBlock::KVRenderActionTextFormatBlock(const KVRenderActionTextFormatBlock& other)
    : KVObject(other), m_begin(other.m_begin), m_end(other.m_end), m_format(other.m_format)
{
}

KVRenderActionTextFormatBlock& KVRenderActionTextFormatBlock::operator=(const KVRenderActionTextFormatBlock& other)
{
    if (this == &other)
        return *this;
    m_begin = other.m_begin;
    m_end = other.m_end;
    m_format = other.m_format;
    return *this;
}

void KVRenderActionTextFormatBlock::SetFormat(const KVRenderActionTextFormat& format)
{
    m_format = format;
    m_format.MakeStandalone();
}

void KVRenderActionTextFormatBlock::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kBlockVersion);
        ar.WriteDWord(static_cast<uint32_t>(m_begin));
        ar.WriteDWord(static_cast<uint32_t>(m_end));
    } else {
        if (ar.ReadDWord() != kBlockVersion)
            ThrowArchiveException(KVArchiveException::badSchema);
        m_begin = static_cast<int32_t>(ar.ReadDWord());
        m_end = static_cast<int32_t>(ar.ReadDWord());
    }
    m_format.Serialize(ar);
}

KVRenderActionTextFormatBlockList::KVRenderActionTextFormatBlockList(const KVRenderActionTextFormatBlockList& other)
    : KVObject(other)
{
    *this = other;
}

KVRenderActionTextFormatBlockList& KVRenderActionTextFormatBlockList::operator=(
    const KVRenderActionTextFormatBlockList& other)
{
    if (this == &other)
        return *this;
    m_runs.clear();
    m_text = other.m_text;
    m_background = other.m_background;
    m_backgroundColor = other.m_backgroundColor;
    m_border = other.m_border;
    m_borderColor = other.m_borderColor;
    for (const KVRenderActionTextFormatBlock& run : other.m_runs)
        m_runs.push_back(run);
    return *this;
}

KVRenderActionTextFormatBlockList::~KVRenderActionTextFormatBlockList()
{
    m_text.Empty();
    m_runs.clear();
}

KVRenderActionTextFormatBlock* KVRenderActionTextFormatBlockList::AddTail()
{
    return &m_runs.emplace_back();
}

void KVRenderActionTextFormatBlockList::RemoveAll()
{
    if (m_runs.empty())
        return;
    m_text.Empty();
    m_runs.clear();
}

void KVRenderActionTextFormatBlockList::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kListVersion);
        ar.WriteString(m_text);
        ar.WriteByte(m_background);
        ar.WriteDWord(m_backgroundColor);
        ar.WriteByte(m_border);
        ar.WriteDWord(m_borderColor);
        ar.WriteCount(static_cast<uint32_t>(m_runs.size()));
        for (KVRenderActionTextFormatBlock& run : m_runs)
            run.Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != kListVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    m_text = ar.ReadString();
    m_background = ar.ReadByte();
    m_backgroundColor = ar.ReadDWord();
    m_border = ar.ReadByte();
    m_borderColor = ar.ReadDWord();
    uint32_t count = ar.ReadCount();
    // Runs are read one by one: a false count ends at the end of the data, not in an allocation.
    for (uint32_t i = 0; i < count; ++i) {
        KVRenderActionTextFormatBlock run;
        run.Serialize(ar);
        m_runs.push_back(std::move(run));
    }
}

KVArchive& operator>>(KVArchive& ar, KVRenderActionTextFormatBlockList*& list)
{
    std::unique_ptr<KVObject> object(ar.ReadObject());
    list = dynamic_cast<KVRenderActionTextFormatBlockList*>(object.get());
    if (list)
        object.release();
    return ar;
}
