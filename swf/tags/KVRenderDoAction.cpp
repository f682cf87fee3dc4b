// KVRenderDoAction: the stored action bytes, their copies and the constant-pool tools.
#include "swf/tags/KVRenderDoAction.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderDictionary.h"

KV_IMPLEMENT_SERIAL(KVRenderDoAction, KVRenderControlTag, kTagDoAction, kKVTagSchema)

namespace {

std::unique_ptr<uint8_t[]> CopyBytes(const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length == 0)
        return nullptr;
    auto copy = std::make_unique<uint8_t[]>(length);
    std::memcpy(copy.get(), bytes, length);
    return copy;
}

} // namespace

KVRenderDoAction::KVRenderDoAction(const KVRenderDoAction& other)
    : KVRenderControlTag(other), m_flags(other.m_flags), m_bytes(CopyBytes(other.m_bytes.get(), other.m_length)),
      m_length(m_bytes ? other.m_length : 0)
{
}

KVRenderDoAction& KVRenderDoAction::operator=(const KVRenderDoAction& other)
{
    if (&other != this) {
        SetActionBytes(other.m_bytes.get(), other.m_length);
        m_flags = other.m_flags;
    }
    return *this;
}

KVRenderDoAction::~KVRenderDoAction() = default;

void KVRenderDoAction::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_length != 0)
            ar.Write(m_bytes.get(), m_length);
        return;
    }
    m_pool.Clear();
    std::vector<uint8_t> bytes = ar.ReadRestOfTag();
    m_bytes = CopyBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    m_length = m_bytes ? static_cast<uint32_t>(bytes.size()) : 0;
}

KVRenderControlTag* KVRenderDoAction::Clone() const
{
    auto* copy = new KVRenderDoAction(*this);
    copy->EnableUndo();
    return copy;
}

bool KVRenderDoAction::Execute(KVRenderActionMovieClip* clip, int32_t, bool seeking)
{
    // Frames passed over by a goto do not run their scripts.
    if (clip && !seeking)
        clip->QueueFrameActions(*this);
    return true;
}

void KVRenderDoAction::SetActionBytes(const uint8_t* bytes, uint32_t length)
{
    // The source may be this block's own bytes.
    auto copy = CopyBytes(bytes, length);
    m_bytes = std::move(copy);
    m_length = m_bytes ? length : 0;
    m_pool.Clear();
}

KVRenderDoAction& KVRenderDoAction::operator+=(const KVRenderDoAction& other)
{
    if (&other == this)
        return *this;
    if (m_length == 0) {
        SetActionBytes(other.m_bytes.get(), other.m_length);
        m_flags |= other.m_flags;
        return *this;
    }
    const uint32_t keep = m_bytes[m_length - 1] == kActionEnd ? m_length - 1 : m_length;
    const uint64_t total = uint64_t{keep} + other.m_length;
    if (total > UINT32_MAX)
        return *this;
    if (total != 0) {
        auto joined = std::make_unique<uint8_t[]>(static_cast<size_t>(total));
        std::memcpy(joined.get(), m_bytes.get(), keep);
        if (other.m_length != 0)
            std::memcpy(joined.get() + keep, other.m_bytes.get(), other.m_length);
        m_bytes = std::move(joined);
    } else {
        m_bytes.reset();
    }
    m_length = static_cast<uint32_t>(total);
    m_flags |= other.m_flags;
    m_pool.Clear();
    return *this;
}

bool KVRenderDoAction::DecodeConstantPool(uint32_t offset, KVRenderConstantPool& pool) const
{
    pool.Clear();
    // Code, u16 record length, u16 count, then the strings, all inside the block.
    if (uint64_t{offset} + 5 > m_length || m_bytes[offset] != kActionConstantPool)
        return false;
    const uint8_t* p = m_bytes.get() + offset;
    const uint32_t recordLength = p[1] | (uint32_t{p[2]} << 8);
    const uint32_t count = p[3] | (uint32_t{p[4]} << 8);
    const uint64_t recordEnd = uint64_t{offset} + 3 + recordLength;
    if (recordLength < 2 || recordEnd > m_length)
        return false;
    uint32_t at = offset + 5;
    std::vector<const char*> strings;
    strings.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const void* zero = at < recordEnd ? std::memchr(m_bytes.get() + at, 0, recordEnd - at) : nullptr;
        if (!zero)
            return false;
        strings.push_back(reinterpret_cast<const char*>(m_bytes.get() + at));
        at = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - m_bytes.get()) + 1;
    }
    pool.m_strings = std::move(strings);
    return true;
}

const KVRenderConstantPool* KVRenderDoAction::PoolForTools(KVRenderConstantPool& scratch) const
{
    if (!m_pool.IsEmpty())
        return &m_pool;
    if (m_length != 0 && m_bytes[0] == kActionConstantPool && DecodeConstantPool(0, scratch))
        return &scratch;
    return nullptr;
}

void KVRenderDoAction::ReplaceNamePrefix(const KVString&, const KVString& replacement)
{
    KVRenderConstantPool scratch;
    const KVRenderConstantPool* pool = PoolForTools(scratch);
    if (!pool)
        return;
    for (const char* text : pool->m_strings) {
        KVString name(text);
        if (name.IsEmpty() || name.Find(u"__KV") < 0)
            continue;
        const int oldLength = name.GetLength();
        name.Replace(u"__KV", replacement);
        if (name.GetLength() != oldLength)
            continue;
        // The bytes never change length: a text whose UTF-8 form is longer stays as it was.
        const std::string utf8 = name.ToUtf8();
        if (utf8.size() != std::strlen(text))
            continue;
        std::memcpy(const_cast<char*>(text), utf8.data(), utf8.size());
    }
}

void KVRenderDoAction::CollectDependencies(KVRenderDictionary* dictionary, KVRenderIdList& ids)
{
    if (!dictionary)
        return;
    KVRenderConstantPool scratch;
    const KVRenderConstantPool* pool = PoolForTools(scratch);
    if (!pool)
        return;
    std::set<std::u16string> names;
    for (const char* text : pool->m_strings) {
        const KVString name(text);
        names.emplace(name.View());
        KVRenderDefinition* definition = dictionary->LookupName(name);
        if (!definition)
            definition = dictionary->LookupName(KVString(u"__Packages.") + name);
        if (definition)
            ids.Push(definition->GetCharacterId());
    }
    // A class in a package is named in the code as a chain of members (com, then ostrand, then
    // Door): it is used when every part of its path is in the pool.
    constexpr std::u16string_view packages = u"__Packages.";
    dictionary->ForEachName([&](const KVString& name, int32_t id) {
        std::u16string_view path = name.View();
        if (!path.starts_with(packages) || id <= 0)
            return;
        path.remove_prefix(packages.size());
        if (path.find(u'.') == std::u16string_view::npos)
            return;
        while (!path.empty()) {
            const size_t dot = path.find(u'.');
            if (!names.contains(std::u16string(path.substr(0, dot))))
                return;
            path = dot == std::u16string_view::npos ? std::u16string_view() : path.substr(dot + 1);
        }
        if (KVRenderDefinition* definition = dictionary->Lookup(id))
            ids.Push(definition->GetCharacterId());
    });
}
