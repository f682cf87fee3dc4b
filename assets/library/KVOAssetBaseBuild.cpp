// The asset library base: assets made from dictionary definitions, names, use counts and fonts.
#include "assets/library/KVOAssetBase.h"

#include <vector>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetFont.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/kinds/KVOAssetMovieClip.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/kinds/KVOAssetVideo.h"
#include "core/fonts/KVFont.h"
#include "core/fonts/KVFontFamily.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "swf/tags/KVRenderVideoStreamDef.h"
#include "swf/text/KVSystemFontDef.h"
#include "core/undo/KVUndoManager.h"

using namespace kvasset;

int32_t KVOAssetBase::ClassifyDefinition(KVRenderDictionary* dictionary, const KVString& name)
{
    KVRenderDefinition* definition = dictionary ? dictionary->LookupName(name) : nullptr;
    if (!definition)
        return kNoAsset;
    if (auto* sprite = dynamic_cast<KVRenderSpriteDef*>(definition)) {
        if (sprite->IsImageWrapper())
            return kImageAsset;
        if (sprite->IsVideoWrapper())
            return kVideoAsset;
        KVPresentationRenderer* renderer = m_secondRenderer.get();
        if (!renderer)
            return kNoAsset;
        renderer->ResetStage();
        KVRenderActionMovieClip* clip = PlaceAlone(*renderer, name);
        if (!clip)
            return kNoAsset;
        KVRef<KVRenderActionMovieClip> hold(clip);
        StepFrame(*renderer);
        KVRenderActionObject value;
        bool actor = true;
        for (const char16_t* member : {u"KVAddActor", u"KVRemoveActor", u"KVPreview"})
            actor = actor && clip->GetMember(KVString(member), value) && !value.IsUndefined();
        hold = nullptr;
        renderer->ResetStage();
        return actor ? kDesignElementAsset : kMovieClipAsset;
    }
    if (dynamic_cast<KVRenderFontDef*>(definition))
        return kFontAsset;
    if (dynamic_cast<KVRenderSoundDef*>(definition))
        return kSoundAsset;
    if (dynamic_cast<KVRenderBitmapDef*>(definition))
        return kImageAsset;
    if (dynamic_cast<KVRenderVideoStreamDef*>(definition))
        return kVideoAsset;
    if (dynamic_cast<KVRenderSWFDef*>(definition))
        return kMovieClipAsset;
    return kNoAsset;
}

KVOAsset* KVOAssetBase::CreateAssetForDefinition(KVRenderDictionary* dictionary, const KVString& name, int32_t sourceId,
                                                 KVOAsset* folder)
{
    const int32_t classification = ClassifyDefinition(dictionary, name);
    KVOAsset* asset = nullptr;
    KVOAsset* target = folder;
    switch (classification) {
    case kDesignElementAsset:
        asset = new KVOAssetDesignElement;
        target = m_folders[kMiscellaneousFolder] ? m_folders[kMiscellaneousFolder] : m_folders[kActorsFolder];
        break;
    case kImageAsset:
        asset = new KVOAssetImage;
        target = folder ? folder : m_folders[kMediaFolder];
        break;
    case kSoundAsset:
        asset = new KVOAssetSound;
        target = folder ? folder : m_folders[kSoundsFolder];
        break;
    case kVideoAsset:
        asset = new KVOAssetVideo;
        target = folder ? folder : m_folders[kVideosFolder];
        break;
    case kMovieClipAsset:
        asset = new KVOAssetMovieClip;
        target = folder ? folder : m_folders[kMovieClipsFolder];
        break;
    case kFontAsset:
        asset = new KVOAssetFont;
        target = m_folders[kFontsFolder];
        break;
    default:
        return nullptr;
    }
    // A theme that lacks the folder still gets the asset, directly below the base.
    if (!target)
        target = this;
    asset->EnableUndo();
    KVRef<KVOAsset> hold(asset);
    asset->SetName(name);
    asset->SetLinkageName(name);
    asset->ModifyFlags(0, kFlagFromDefinition);
    asset->SetSourceId(sourceId);
    if (classification != kFontAsset)
        asset->AddUse();
    target->AddChild(asset, true);
    m_nameMap->SetAt(name, asset);
    asset->AddListener(this);
    asset->Analyze();
    asset->RefreshPreview();
    return asset;
}

KVString KVOAssetBase::UniqueAssetName(const KVString& name)
{
    KVString base = name;
    if (base.IsEmpty())
        base.LoadString(kStrFontFallback);
    KVUndoObject* existing = nullptr;
    if (!m_nameMap->Lookup(base, existing))
        return base;
    for (int i = 0; i < 1000; ++i) {
        KVString candidate;
        candidate.Format(u"%s-%.3d", base.GetString(), i);
        if (!m_nameMap->Lookup(candidate, existing))
            return candidate;
    }
    return KVString();
}

void KVOAssetBase::BuildAssetsFromDictionary(int32_t sourceId, const KVString* filter, KVOAsset* folder,
                                             bool recreateClips)
{
    if (recreateClips)
        for (auto* renderer : {m_inspectionRenderer.get(), m_secondRenderer.get(), m_previewRenderer.get()})
            if (renderer)
                renderer->RecreatePresentationClip();
    KVRenderDictionary* dictionary = m_dictionary.get();
    std::vector<KVString> names;
    dictionary->ForEachName([&](const KVString& name, int32_t) { names.push_back(name); });
    for (const KVString& name : names) {
        KVUndoObject* existing = nullptr;
        if (name.IsEmpty() || m_nameMap->Lookup(name, existing))
            continue;
        KVRenderDefinition* definition = dictionary->LookupName(name);
        if (!definition)
            continue;
        if (filter && !(name == *filter) && dynamic_cast<KVRenderSpriteDef*>(definition))
            continue;
        const int32_t owner = definition->GetOwnerTag();
        if (owner != sourceId && owner != 1)
            continue;
        KVString text;
        KVString format;
        format.LoadString(kStrAnalyzing);
        text.Format(format.GetString(), name.GetString());
        CallProgress(text.GetString());
        CreateAssetForDefinition(dictionary, name, sourceId, folder);
    }
}

void KVOAssetBase::AddUses(KVUndoMapStringToUndoObject& madeAssets)
{
    std::vector<KVString> names;
    for (KVPOSITION pos = madeAssets.GetStartPosition(); pos;) {
        KVString name;
        KVUndoObject* value = nullptr;
        madeAssets.GetNextAssoc(pos, name, value);
        if (!value)
            names.push_back(name);
    }
    for (const KVString& name : names) {
        CallProgress(nullptr);
        KVUndoObject* known = nullptr;
        if (!m_nameMap->Lookup(name, known) || !known)
            continue;
        auto* asset = dynamic_cast<KVOAsset*>(known);
        if (!asset)
            continue;
        asset->AddUse();
        madeAssets.SetAt(name, asset);
    }
}

bool KVOAssetBase::ReleaseSourceUse(KVOAsset* asset)
{
    if (!asset)
        return false;
    KVRef<KVOAsset> hold(asset);
    if (asset->RemoveUse() == 0) {
        const KVString name = asset->GetLinkageName();
        m_nameMap->RemoveKey(name);
        if (KVOAsset* owner = asset->GetOwner())
            owner->RemoveChild(asset);
        asset->RemoveExports(m_dictionary.get());
        m_dictionary->RemoveName(name);
        // Out of the tree the asset may outlive the players its script values belong to (an undo
        // step keeps it); its design values are read again when it comes back.
        asset->ReleaseScriptValues();
    }
    return true;
}

void KVOAssetBase::RebuildFontFamilies()
{
    m_fontFamilies.DeleteAll();
    std::vector<std::pair<KVString, KVRenderFontDef*>> fonts;
    m_dictionary->ForEachName([&](const KVString& name, int32_t id) {
        if (auto* font = dynamic_cast<KVRenderFontDef*>(m_dictionary->Lookup(id)); font && font->HasLayout())
            fonts.emplace_back(name, font);
    });
    for (auto& [name, font] : fonts) {
        KVFontFamily* family = nullptr;
        if (KVPOSITION pos = m_fontFamilies.FindByName(font->GetFontName()))
            family = dynamic_cast<KVFontFamily*>(KVNamedObjectList::NamedAt(m_fontFamilies, pos));
        if (!family) {
            family = new KVFontFamily;
            family->SetName(font->GetFontName());
            // The value word marks a family of the theme, not an installed one.
            family->SetValue(family->GetValue() | 1);
            m_fontFamilies.AddSorted(family);
        }
        // The face carries the name the definition is registered under; the definition is
        // found again through it (FindFontDefinition).
        KVFont face;
        face.SetName(name);
        face.SetFullName(font->GetFontName());
        const bool bold = font->IsBold();
        const bool italic = font->IsItalic();
        if (bold && italic)
            family->SetBoldItalicFace(face);
        else if (bold)
            family->SetBoldFace(face);
        else if (italic)
            family->SetItalicFace(face);
        else
            family->SetRegularFace(face);
    }
}

KVRenderFontDef* KVOAssetBase::FindFontDefinition(const KVString& fontName)
{
    auto* font = dynamic_cast<KVRenderFontDef*>(m_dictionary->LookupName(fontName));
    return font && font->GetFontName() == fontName ? font : nullptr;
}

KVRenderFontDef* KVOAssetBase::AddFont(const KVString& fontName, const KVFont& face)
{
    KVString format;
    format.LoadString(kStrAddFont);
    KVString groupName;
    groupName.Format(format.GetString(), fontName.GetString());
    KVUndoGroup group(groupName);
    const int32_t sourceId = static_cast<int32_t>(m_nextThemeSourceId++);
    const KVString name = UniqueAssetName(fontName);
    if (name.IsEmpty())
        return nullptr;
    const int32_t id = m_dictionary->FindFreeHighId();
    if (id < 0)
        return nullptr;
    // The dictionary takes the definition over once it holds it.
    auto made = std::make_unique<KVRenderFontDef>();
    if (!CreateFromSystemFont(*made, face, true, true))
        return nullptr;
    KVRenderFontDef* font = made.release();
    font->EnableUndo();
    font->SetCharacterId(id);
    font->SetDictionary(m_dictionary.get());
    font->SetOwnerTag(sourceId);
    font->SetExportName(name);
    m_dictionary->SetAt(id, font);
    m_dictionary->SetName(name, id);
    CreateAssetForDefinition(m_dictionary.get(), name, sourceId, nullptr);
    RebuildFontFamilies();
    NotifyChange(kThemeAssetChanged, 0);
    return font;
}
