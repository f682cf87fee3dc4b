// KVRenderSpriteDef: frames, the nested tag stream, and the definition operations of a sprite.
#include "swf/tags/KVTagStrings.h"
#include "swf/model/KVRenderSpriteDef.h"

#include <algorithm>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderArchiveState.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderUnknownTag.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"

KV_IMPLEMENT_SERIAL(KVRenderSpriteDef, KVRenderDefinition, kTagDefineSprite, kKVTagSchema)

namespace {

// Sprites inside sprites are read only to be discarded; past this depth their bodies are skipped,
// so a file of nested sprite headers cannot exhaust the stack.
constexpr int kMaxNestedSprites = 16;
thread_local int t_nestedSprites = 0;

struct NestingGuard {
    NestingGuard() { ++t_nestedSprites; }
    ~NestingGuard() { --t_nestedSprites; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

struct HandlerGuard {
    KVArchive& ar;
    KVObject* previous;
    HandlerGuard(KVArchive& archive, KVObject* handler) : ar(archive), previous(archive.SetUnregisteredTagHandler(handler)) {}
    ~HandlerGuard() { ar.SetUnregisteredTagHandler(previous); }
    HandlerGuard(const HandlerGuard&) = delete;
    HandlerGuard& operator=(const HandlerGuard&) = delete;
};

} // namespace

KVRenderSpriteDef::KVRenderSpriteDef()
{
    SetKind(kTagDefineSprite);
}

KVRenderSpriteDef::KVRenderSpriteDef(int32_t id, int32_t frameCount, KVRenderDictionary* dictionary)
{
    SetKind(kTagDefineSprite);
    SetCharacterId(id);
    SetDictionary(dictionary);
    SetFrameCount(frameCount);
}

KVRenderSpriteDef::~KVRenderSpriteDef() = default;

void KVRenderSpriteDef::SetFrameCount(int32_t n)
{
    m_frames.clear();
    for (int32_t i = 0; i < n; ++i)
        m_frames.push_back(std::make_unique<KVRenderFrame>());
    m_buildFrame = 0;
}

KVRenderFrame* KVRenderSpriteDef::GetFrame(int32_t n) const
{
    if (n < 0 || n >= GetFrameCount())
        return nullptr;
    return m_frames[static_cast<size_t>(n)].get();
}

KVRenderFrame* KVRenderSpriteDef::GrowToBuildFrame()
{
    // Content past the declared count still plays: the frame is added (a count a 16-bit
    // header could state at most).
    constexpr int32_t kMaxFrames = 0xFFFF;
    if (m_buildFrame >= GetFrameCount() && m_buildFrame < kMaxFrames)
        while (GetFrameCount() <= m_buildFrame)
            m_frames.push_back(std::make_unique<KVRenderFrame>());
    return GetFrame(m_buildFrame);
}

bool KVRenderSpriteDef::AddTag(KVRenderControlTag* tag)
{
    KVRenderFrame* frame = GrowToBuildFrame();
    if (!frame) {
        // Dropped: a counted tag goes with its last reference, an uncounted one at once.
        if (tag->IsUndoEnabled()) {
            tag->AddRef();
            tag->Release();
        } else {
            delete tag;
        }
        return false;
    }
    frame->AddTag(tag);
    return true;
}

void KVRenderSpriteDef::SetSoundStreamBlock(KVObject* block)
{
    std::unique_ptr<KVObject> owned(block);
    KVRenderFrame* frame = GrowToBuildFrame();
    if (!frame)
        return;
    if (m_firstSoundFrame == -1) {
        if (auto* streamBlock = dynamic_cast<KVRenderSoundStreamBlock*>(block))
            streamBlock->SetFirstBlock(true);
        m_firstSoundFrame = m_buildFrame;
    }
    frame->SetSoundStreamBlock(owned.release());
}

KVObject* KVRenderSpriteDef::GetSoundStreamBlock(int32_t n) const
{
    KVRenderFrame* frame = GetFrame(n);
    return frame ? frame->GetSoundStreamBlock() : nullptr;
}

void KVRenderSpriteDef::ReadFrameLabel(KVArchive& ar, uint32_t length)
{
    // Sized by what the data holds, not by what the record claims.
    std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(length, GetRecordBytesAvailable(ar))) + 1);
    ar.ReadCString(buffer.data(), buffer.size());
    if (KVRenderFrame* frame = GrowToBuildFrame())
        frame->SetLabelText(DecodeTagText(buffer.data(), ar.GetSWFVersion()));
}

int32_t KVRenderSpriteDef::FindFrameLabel(const KVString& text) const
{
    auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
    for (int32_t i = 0; i < GetFrameCount(); ++i) {
        const KVString& label = m_frames[static_cast<size_t>(i)]->GetLabel();
        if (label.GetLength() != text.GetLength() || label.IsEmpty())
            continue;
        bool equal = true;
        for (int k = 0; k < label.GetLength() && equal; ++k)
            equal = fold(label[k]) == fold(text[k]);
        if (equal)
            return i;
    }
    return -1;
}

void KVRenderSpriteDef::Serialize(KVArchive& ar)
{
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(GetFrameCount()));
        if (!ar.IsSWF()) {
            ar.BeginTag(kTagSpriteFrameRate);
            ar.WriteDWord(m_frameRate);
            ar.EndTag();
            ar.BeginTag(kTagSpriteWriterOptions);
            ar.WriteDWord(m_writerOptions);
            ar.EndTag();
        }
        for (auto& frame : m_frames)
            frame->Write(ar);
        ar.BeginTag(kTagEnd, true);
        ar.EndTag();
        return;
    }
    int32_t count = ar.ReadWord();
    // Every frame but the last needs at least a 2-byte ShowFrame record; a count the record
    // cannot hold would only allocate empty frames.
    count = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(count), GetRecordBytesAvailable(ar) / 2 + 1));
    SetFrameCount(count);
    ReadNestedTags(ar);
}

KVRenderDictionary* KVRenderSpriteDef::NestedDictionary(KVArchive& ar) const
{
    return GetDictionary() ? GetDictionary() : GetArchiveDictionary(ar);
}

void KVRenderSpriteDef::ReadNestedTags(KVArchive& ar)
{
    NestingGuard nesting;
    if (t_nestedSprites > kMaxNestedSprites)
        return;
    HandlerGuard handler(ar, this);
    KVRenderDictionary* dictionary = NestedDictionary(ar);
    m_endSeen = false;
    // The sprite's own record bounds its stream, so a missing End cannot swallow what follows.
    while (!m_endSeen && ar.GetTagBytesLeft() > 0) {
        std::unique_ptr<KVObject> object(ar.ReadObject());
        if (!object)
            continue;
        if (auto* tag = dynamic_cast<KVRenderControlTag*>(object.get())) {
            object.release();
            tag->EnableUndo();
            if (AddTag(tag) && dictionary)
                LinkTag(tag, dictionary);
        } else if (dynamic_cast<KVRenderSoundStreamBlock*>(object.get())) {
            SetSoundStreamBlock(object.release());
        }
    }
    // The frames the record holds count, not the header's figure.
    KVRenderFrame* last = GetFrame(m_buildFrame);
    const bool trailing = last && (last->GetTagCount() > 0 || !last->GetLabel().IsEmpty());
    const int32_t held = m_buildFrame + (trailing ? 1 : 0);
    if (held > 0 && held < GetFrameCount())
        m_frames.resize(static_cast<size_t>(held));
    while (GetFrameCount() < held && GetFrameCount() < 0xFFFF)
        m_frames.push_back(std::make_unique<KVRenderFrame>());
    m_loopsAtEnd = m_endSeen && !trailing;
}

void KVRenderSpriteDef::OnUnregisteredTag(KVArchive& ar, uint32_t code, uint32_t length)
{
    switch (code) {
    case kTagEnd:
        m_endSeen = true;
        break;
    case kTagShowFrame:
        NextBuildFrame();
        break;
    case kTagFrameLabel:
        ReadFrameLabel(ar, length);
        break;
    case kTagSpriteFrameRate:
        m_frameRate = ar.ReadDWord();
        break;
    case kTagSpriteWriterOptions:
        m_writerOptions = ar.ReadDWord();
        break;
    default:
        // A tag of a known kind whose class is not in the registry stays in the frame as bytes.
        if (ar.IsSWF() && GetTagName(code))
            AddTag(KVRenderUnknownTag::ReadRecord(ar, static_cast<uint16_t>(code)));
        break;
    }
}

void KVRenderSpriteDef::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kKVSpriteInitActionChanged) {
        KVUndoObject* old = record.GetOldObject();
        if (!old || dynamic_cast<KVRenderDoInitAction*>(old))
            SetInitAction(static_cast<KVRenderDoInitAction*>(old));
        return;
    }
    KVRenderDefinition::ApplyUndo(record);
}

KVRenderDefinition* KVRenderSpriteDef::Clone() const
{
    auto* copy = new KVRenderSpriteDef();
    copy->CopyFrom(*this);
    copy->m_frameRate = m_frameRate;
    copy->m_firstSoundFrame = m_firstSoundFrame;
    copy->m_writerOptions = m_writerOptions;
    for (const auto& frame : m_frames)
        copy->m_frames.push_back(frame->Clone());
    copy->m_buildFrame = copy->GetFrameCount();
    if (m_initAction)
        copy->m_initAction = KVRef<KVRenderDoInitAction>(static_cast<KVRenderDoInitAction*>(m_initAction->Clone()));
    return copy;
}

void KVRenderSpriteDef::ApplyIdRemap(const KVRenderIdMap& idMap)
{
    if (!HasDefinitionFlag(kRenumbered))
        return;
    KVRenderDefinition::ApplyIdRemap(idMap);
    if (m_initAction)
        m_initAction->RemapCharacterIds(idMap);
    for (auto& frame : m_frames) {
        KVPOSITION pos = frame->GetTags().GetHeadPosition();
        while (pos)
            static_cast<KVRenderControlTag*>(frame->GetTags().GetNext(pos))->RemapCharacterIds(idMap);
    }
}

void KVRenderSpriteDef::ReplaceNamePrefix(const KVString& ignored, const KVString& replacement)
{
    KVRenderDefinition::ReplaceNamePrefix(ignored, replacement);
    if (m_initAction)
        m_initAction->ReplaceNamePrefix(ignored, replacement);
    for (auto& frame : m_frames) {
        KVPOSITION pos = frame->GetTags().GetHeadPosition();
        while (pos)
            static_cast<KVRenderControlTag*>(frame->GetTags().GetNext(pos))->ReplaceNamePrefix(ignored, replacement);
    }
}

void KVRenderSpriteDef::CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter)
{
    uint32_t filtered = 0;
    if (nameFilter && nameFilter->Lookup(GetClassName(), filtered))
        return;
    KVRenderDictionary* dictionary = GetDictionary();
    if (HasDefinitionFlag(kWritten | kCollected) || !dictionary)
        return;
    KVRenderDefinition::CollectDependencies(list, nameFilter);

    auto collectNamed = [&](const KVString& name) {
        if (KVRenderDefinition* named = dictionary->LookupName(KVString(KVRenderDoInitAction::kPackagesPrefix) + name))
            named->CollectDependencies(list, nameFilter);
    };
    KVRenderIdList ids(1024);
    if (m_initAction) {
        m_initAction->CollectDependencies(dictionary, ids);
        if (!m_initAction->GetDependencyName().IsEmpty())
            collectNamed(m_initAction->GetDependencyName());
    }
    for (auto& frame : m_frames) {
        KVPOSITION pos = frame->GetTags().GetHeadPosition();
        while (pos)
            static_cast<KVRenderControlTag*>(frame->GetTags().GetNext(pos))->CollectDependencies(dictionary, ids);
    }
    while (!ids.IsEmpty()) {
        int32_t id = ids.Pop();
        if (id == -1 || id == -2 || id == GetCharacterId())
            continue;
        if (KVRenderDefinition* used = dictionary->Lookup(id))
            used->CollectDependencies(list, nameFilter);
    }
    if (!GetClassName().IsEmpty())
        collectNamed(GetClassName());
}
