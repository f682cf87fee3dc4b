// KVRenderSWFFilter: the records of the root stream that have no class, and where read objects go.
#include <array>
#include <memory>
#include <vector>

#include "swf/tags/KVTagStrings.h"
#include "core/file/KVArchive.h"
#include "swf/bitmap/KVRenderJPEGTableDef.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderArchiveState.h"
#include "swf/model/KVRenderColorTransform.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/model/KVRenderUnknownTag.h"
#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderButtonSoundDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderFontSideTags.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"
#include "swf/tags/KVRenderTextDef.h"
#include "swf/tags/KVRenderTextFieldDef.h"

namespace {

using RecordHandler = void (*)(KVRenderSWFFilter& filter, KVArchive& ar, uint32_t length);

struct RootRecord {
    uint16_t code;
    const char* name;
    RecordHandler read;
};

// A zero-terminated text inside the current record.
KVString ReadRecordText(KVArchive& ar, uint32_t length)
{
    // Sized by what the data holds, not by what the record claims.
    std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(length, GetRecordBytesAvailable(ar))) + 1);
    ar.ReadCString(buffer.data(), buffer.size());
    return DecodeTagText(buffer.data(), ar.GetSWFVersion());
}

void ReadEnd(KVRenderSWFFilter& filter, KVArchive&, uint32_t)
{
    filter.SetEndSeen();
}

void ReadShowFrame(KVRenderSWFFilter& filter, KVArchive&, uint32_t)
{
    if (KVRenderSpriteDef* target = filter.GetTargetSprite())
        target->NextBuildFrame();
}

void ReadFreeCharacter(KVRenderSWFFilter&, KVArchive& ar, uint32_t)
{
    ar.ReadWord();
}

void ReadBackgroundColor(KVRenderSWFFilter& filter, KVArchive& ar, uint32_t)
{
    bool alpha = ar.GetAlpha();
    ar.SetAlpha(false);
    uint32_t color = ar.ReadColor();
    ar.SetAlpha(alpha);
    filter.SetBackgroundColor(color);
}

void ReadButtonCxform(KVRenderSWFFilter&, KVArchive& ar, uint32_t)
{
    ar.ReadWord();
    while (ar.GetTagBytesLeft() > 0) {
        KVRenderColorTransform ignored;
        ReadSWFColorTransform(ar, ignored);
    }
}

void ReadNameCharacter(KVRenderSWFFilter& filter, KVArchive& ar, uint32_t length)
{
    int32_t id = ar.ReadWord();
    KVString name = ReadRecordText(ar, length);
    KVRenderDictionary* dictionary = filter.GetDictionary();
    KVRenderDefinition* definition = dictionary ? dictionary->Lookup(id) : nullptr;
    if (!definition)
        return;
    definition->SetExportName(name);
    dictionary->SetName(name, id);
}

void ReadFrameLabel(KVRenderSWFFilter& filter, KVArchive& ar, uint32_t length)
{
    if (KVRenderSpriteDef* target = filter.GetTargetSprite())
        target->ReadFrameLabel(ar, length);
}

void ReadExportAssets(KVRenderSWFFilter& filter, KVArchive& ar, uint32_t length)
{
    KVRenderDictionary* dictionary = filter.GetDictionary();
    KVRenderSpriteDef* target = filter.GetTargetSprite();
    uint32_t count = ar.ReadWord();
    // A count beyond what the record holds ends with the record.
    for (uint32_t i = 0; i < count && ar.GetTagBytesLeft() >= 3; ++i) {
        int32_t id = ar.ReadWord();
        KVString name = ReadRecordText(ar, length);
        KVRenderDefinition* definition = dictionary ? dictionary->Lookup(id) : nullptr;
        if (!definition)
            continue;
        if (target && target->GetBuildFrame() == 0)
            definition->ModifyDefinitionFlags(0, KVRenderDefinition::kExportedFirstFrame);
        definition->SetExportName(name);
        dictionary->SetName(name, id);
    }
}

void ReadScriptLimits(KVRenderSWFFilter& filter, KVArchive& ar, uint32_t)
{
    if (ar.GetTagBytesLeft() < 4)
        return;
    uint16_t depth = static_cast<uint16_t>(ar.ReadWord());
    uint16_t seconds = static_cast<uint16_t>(ar.ReadWord());
    filter.SetScriptLimits(depth, seconds);
}

constexpr std::array<RootRecord, 9> kRootRecords = {{
    {kTagEnd, "End", &ReadEnd},
    {kTagShowFrame, "ShowFrame", &ReadShowFrame},
    {kTagFreeCharacter, "FreeCharacter", &ReadFreeCharacter},
    {kTagSetBackgroundColor, "SetBackgroundColor", &ReadBackgroundColor},
    {kTagDefineButtonCxform, "DefineButtonCxform", &ReadButtonCxform},
    {kTagNameCharacter, "NameCharacter", &ReadNameCharacter},
    {kTagFrameLabel, "FrameLabel", &ReadFrameLabel},
    {kTagExportAssets, "ExportAssets", &ReadExportAssets},
    {kTagScriptLimits, "ScriptLimits", &ReadScriptLimits},
}};

} // namespace

void KVRenderSWFFilter::OnUnregisteredTag(KVArchive& ar, uint32_t code, uint32_t length)
{
    for (const RootRecord& record : kRootRecords) {
        if (record.read && record.code == code) {
            record.read(*this, ar, length);
            return;
        }
    }
    // A tag of a known kind whose class is not in the registry stays in the frame as bytes.
    if (m_target && GetTagName(code))
        m_target->AddTag(KVRenderUnknownTag::ReadRecord(ar, static_cast<uint16_t>(code)));
}

void KVRenderSWFFilter::TakeObject(KVObject* read)
{
    std::unique_ptr<KVObject> object(read);
    if (!object)
        return;
    if (auto* definition = dynamic_cast<KVRenderDefinition*>(object.get())) {
        if (!m_dictionary)
            return;
        if (auto* tables = dynamic_cast<KVRenderJPEGTableDef*>(definition)) {
            object.release();
            m_dictionary->SetJPEGTables(tables);
            return;
        }
        if (auto* info = dynamic_cast<KVRenderFontInfoDef*>(definition)) {
            if (auto* font = dynamic_cast<KVRenderFontDef*>(m_dictionary->Lookup(info->GetCharacterId()))) {
                object.release();
                font->SetFontInfo(info);
            }
            return;
        }
        if (auto* zones = dynamic_cast<KVRenderFontAlignZonesDef*>(definition)) {
            if (auto* font = dynamic_cast<KVRenderFontDef*>(m_dictionary->Lookup(zones->GetCharacterId()))) {
                object.release();
                font->SetAlignZones(zones);
            }
            return;
        }
        if (auto* settings = dynamic_cast<KVRenderTextCSMSettings*>(definition)) {
            KVRenderDefinition* owner = m_dictionary->Lookup(settings->GetCharacterId());
            if (auto* text = dynamic_cast<KVRenderTextDef*>(owner)) {
                object.release();
                text->SetCSMSettings(settings);
            } else if (auto* field = dynamic_cast<KVRenderTextFieldDef*>(owner)) {
                object.release();
                field->SetCSMSettings(settings);
            }
            return;
        }
        if (auto* sound = dynamic_cast<KVRenderButtonSoundDef*>(definition)) {
            // A side definition goes to its owner, or nowhere.
            if (auto* button = dynamic_cast<KVRenderButtonDef*>(m_dictionary->Lookup(sound->GetCharacterId()))) {
                object.release();
                button->AttachButtonSound(sound);
            }
            return;
        }
        // Id -1 is the root timeline's; a record that read no id (an own-format kind met in a
        // movie) must not replace it.
        if (definition->GetCharacterId() == KVRenderDictionary::kRootId)
            return;
        object.release();
        definition->EnableUndo();
        definition->SetDictionary(m_dictionary);
        m_dictionary->SetAt(definition->GetCharacterId(), definition);
        return;
    }
    if (!m_target)
        return;
    if (auto* tag = dynamic_cast<KVRenderControlTag*>(object.get())) {
        object.release();
        tag->EnableUndo();
        if (m_target->AddTag(tag) && m_dictionary)
            m_target->LinkTag(tag, m_dictionary);
        return;
    }
    if (dynamic_cast<KVRenderSoundStreamBlock*>(object.get()))
        m_target->SetSoundStreamBlock(object.release());
}
