// KVRenderSpriteDef::WriteRootTimeline: each definition is written just before the first tag that
// needs it, in the plain form and in the two class-aware forms.
#include <algorithm>
#include <vector>

#include "swf/tags/KVTagStrings.h"
#include "core/file/KVArchive.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

const char16_t kPreloaderName[] = u"_KVPreloader";

// The kinds a name can bring into a movie on its own: sprites, bitmaps, sounds, fonts, videos.
bool IsNamedAssetKind(const KVRenderDefinition* definition)
{
    switch (definition->GetClassID()) {
    case kTagDefineSprite:
    case kTagDefineBits:
    case kTagDefineBitsLossless:
    case kTagDefineBitsJPEG2:
    case kTagDefineBitsJPEG3:
    case kTagDefineBitsLossless2:
    case kTagDefineSound:
    case kTagDefineFont:
    case kTagDefineFont2:
    case kTagDefineFont3:
    case kTagDefineVideoStream:
        return true;
    default:
        return false;
    }
}

void WriteFrameEnd(KVArchive& ar, KVRenderFrame& frame, bool withBlock)
{
    if (withBlock && frame.GetSoundStreamBlock())
        ar.WriteObject(frame.GetSoundStreamBlock());
    ar.BeginTag(kTagShowFrame, true);
    ar.EndTag();
}

void WriteLabel(KVArchive& ar, const KVRenderFrame& frame)
{
    if (frame.GetLabel().IsEmpty())
        return;
    ar.BeginTag(kTagFrameLabel);
    ar.WriteCString(EncodeTagText(frame.GetLabel(), ar.GetSWFVersion()).c_str());
    ar.EndTag();
}

} // namespace

void KVRenderSpriteDef::WritePendingDefinitions(KVArchive& ar, KVRenderDefinitionList& pending)
{
    while (!pending.IsEmpty()) {
        KVRenderDefinition* definition = pending.Pop();
        if (definition->HasDefinitionFlag(kWritten))
            continue;
        ar.WriteObject(definition);
        if (definition->HasDefinitionFlag(kExported)) {
            ar.BeginTag(kTagExportAssets);
            ar.WriteWord(1);
            ar.WriteWord(static_cast<uint16_t>(definition->GetCharacterId()));
            ar.WriteCString(EncodeTagText(definition->GetClassName(), ar.GetSWFVersion()).c_str());
            ar.EndTag();
        }
        definition->ModifyDefinitionFlags(0, kWritten);
    }
}

void KVRenderSpriteDef::WriteTagWithDependencies(KVArchive& ar, KVRenderControlTag* tag,
                                                 KVRenderDefinitionList& pending)
{
    KVRenderDictionary* dictionary = GetDictionary();
    KVRenderIdList ids;
    tag->CollectDependencies(dictionary, ids);
    while (!ids.IsEmpty()) {
        int32_t id = ids.Pop();
        if (id == -1 || !dictionary)
            continue;
        if (KVRenderDefinition* used = dictionary->Lookup(id))
            used->CollectDependencies(pending, nullptr);
    }
    WritePendingDefinitions(ar, pending);
    ar.WriteObject(tag);
}

void KVRenderSpriteDef::WriteRootTimeline(KVArchive& ar)
{
    KVRenderDictionary* dictionary = GetDictionary();
    int32_t preloaderId = -1;
    if ((m_writerOptions & kWriteClassAware) && dictionary && dictionary->LookupNameId(kPreloaderName, preloaderId))
        WritePreloaderTimeline(ar, preloaderId);
    else if (m_writerOptions & kWriteClassAware)
        WriteClassAwareTimeline(ar);
    else
        WritePlainTimeline(ar);
    ar.BeginTag(kTagEnd, true);
    ar.EndTag();
}

void KVRenderSpriteDef::WritePlainTimeline(KVArchive& ar)
{
    KVRenderDefinitionList pending(1024);
    if (KVRenderDictionary* dictionary = GetDictionary()) {
        dictionary->ForEachName([&](const KVString&, int32_t id) {
            KVRenderDefinition* named = dictionary->Lookup(id);
            if (named && IsNamedAssetKind(named) && named->HasDefinitionFlag(kExportedFirstFrame))
                named->CollectDependencies(pending, nullptr);
        });
    }
    bool firstFrame = true;
    for (auto& frame : m_frames) {
        WriteLabel(ar, *frame);
        KVPOSITION pos = frame->GetTags().GetHeadPosition();
        while (pos)
            WriteTagWithDependencies(ar, static_cast<KVRenderControlTag*>(frame->GetTags().GetNext(pos)), pending);
        // First-frame exports belong to frame 1 even when it places nothing; waiting for a later
        // tag moved them to another frame, or lost them in a movie without tags.
        if (firstFrame)
            WritePendingDefinitions(ar, pending);
        firstFrame = false;
        WriteFrameEnd(ar, *frame, true);
    }
}

void KVRenderSpriteDef::CollectNamedClassDefinitions(KVRenderDefinitionList& pending)
{
    KVRenderDictionary* dictionary = GetDictionary();
    if (!dictionary)
        return;
    for (int32_t id = dictionary->GetMaxId(); id >= 1; --id) {
        KVRenderDefinition* definition = dictionary->Lookup(id);
        if (!definition || definition->GetClassName().IsEmpty())
            continue;
        if (dictionary->LookupName(definition->GetClassName()) != definition)
            continue;
        if (!IsNamedAssetKind(definition) || !definition->HasDefinitionFlag(kExportedFirstFrame))
            continue;
        auto* sprite = dynamic_cast<KVRenderSpriteDef*>(definition);
        if (sprite && sprite->IsPackageClass())
            continue;
        definition->CollectDependencies(pending, nullptr);
    }
}

void KVRenderSpriteDef::WriteClassAwareTimeline(KVArchive& ar)
{
    KVRenderDefinitionList pending(1024);
    CollectNamedClassDefinitions(pending);
    for (auto& frame : m_frames) {
        WriteLabel(ar, *frame);
        WritePendingDefinitions(ar, pending);
        KVPOSITION pos = frame->GetTags().GetHeadPosition();
        while (pos)
            WriteTagWithDependencies(ar, static_cast<KVRenderControlTag*>(frame->GetTags().GetNext(pos)), pending);
        WriteFrameEnd(ar, *frame, true);
    }
}

void KVRenderSpriteDef::WritePreloaderTimeline(KVArchive& ar, int32_t preloaderId)
{
    KVRenderDefinitionList pending(1024);
    std::vector<KVRenderControlTag*> writtenFirst;
    auto isPreloaderInit = [preloaderId](const KVRenderDoInitAction* init) {
        return init->GetDefinedClassName() == kPreloaderName || init->GetSpriteId() == preloaderId;
    };
    if (KVRenderFrame* first = GetFrame(0)) {
        WriteLabel(ar, *first);
        KVPOSITION pos = first->GetTags().GetHeadPosition();
        while (pos) {
            auto* tag = static_cast<KVRenderControlTag*>(first->GetTags().GetNext(pos));
            auto* init = dynamic_cast<KVRenderDoInitAction*>(tag);
            if (init && !isPreloaderInit(init))
                continue;
            WriteTagWithDependencies(ar, tag, pending);
            if (init)
                writtenFirst.push_back(tag);
        }
        WriteFrameEnd(ar, *first, true);
    }
    CollectNamedClassDefinitions(pending);
    for (int32_t i = 0; i < GetFrameCount(); ++i) {
        KVRenderFrame& frame = *m_frames[static_cast<size_t>(i)];
        WriteLabel(ar, frame);
        WritePendingDefinitions(ar, pending);
        KVPOSITION pos = frame.GetTags().GetHeadPosition();
        while (pos) {
            auto* tag = static_cast<KVRenderControlTag*>(frame.GetTags().GetNext(pos));
            if (i == 0) {
                bool isInit = dynamic_cast<KVRenderDoInitAction*>(tag) != nullptr;
                bool alreadyWritten = std::find(writtenFirst.begin(), writtenFirst.end(), tag) != writtenFirst.end();
                if (!isInit || alreadyWritten)
                    continue;
            }
            WriteTagWithDependencies(ar, tag, pending);
        }
        if (i != 0 && frame.GetSoundStreamBlock())
            ar.WriteObject(frame.GetSoundStreamBlock());
    }
    ar.BeginTag(kTagShowFrame, true);
    ar.EndTag();
}
