// Design elements: folders, stored form, path searches, design values and preview.
#include "assets/design/KVOAssetDesignElement.h"

#include "assets/design/KVActorBadges.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/kinds/KVActorPlacement.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"

#include "presentation/actions/KVActionDataList.h"
#include "presentation/actions/KVActionTransformData.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/kinds/KVAssetThumbnail.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetDesignElement, KVOAsset, 10004, kKVSchemaVersionable | KVOAssetDesignElement::kVersion)

KVOAssetDesignElement::KVOAssetDesignElement()
{
    SetKind(kKindDesignElement);
    LoadTypeName(kStrActor);
    m_sequenceActionsFolder = CreateFolder(kFolderSequenceActions, kStrSequenceActions, this);
    m_customActionsFolder = CreateFolder(kFolderSequenceActions, kStrCustomActions, this);
    m_containersFolder = CreateFolder(kFolderContainers, kStrContainers, this);
}

KVPresentationRenderer* KVOAssetDesignElement::GetInspector()
{
    KVOAssetTheme* theme = GetTheme();
    return theme ? theme->GetInspectionRenderer() : nullptr;
}

void KVOAssetDesignElement::FindFoldersByName()
{
    auto byName = [this](uint32_t id) -> KVOAsset* {
        KVString name;
        name.LoadString(id);
        KVPOSITION pos = GetChildren().FindByName(name);
        return pos ? GetChildren().GetAssetAt(pos) : nullptr;
    };
    m_sequenceActionsFolder = byName(kStrSequenceActions);
    m_customActionsFolder = byName(kStrCustomActions);
    m_containersFolder = byName(kStrContainers);
}

void KVOAssetDesignElement::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        KVOAsset::Serialize(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_interactiveActionCount));
        return;
    }
    const uint32_t version = ar.ReadDWord();
    if (version != 1 && version != 2)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVOAsset::Serialize(ar);
    if (version == 2)
        m_interactiveActionCount = static_cast<int32_t>(ar.ReadDWord());
    FindFoldersByName();
}

KVOAssetSequenceAction* KVOAssetDesignElement::FindSequenceAction(const KVString& name)
{
    for (KVOAsset* folder : {m_sequenceActionsFolder, m_customActionsFolder}) {
        if (!folder)
            continue;
        if (KVPOSITION pos = folder->GetChildren().FindByName(name))
            if (auto* action = dynamic_cast<KVOAssetSequenceAction*>(folder->GetChildren().GetAssetAt(pos)))
                return action;
    }
    return nullptr;
}

bool KVOAssetDesignElement::ExportDefinition(KVString& outName, const KVRect& targetRect, bool force,
                                             const KVString& copyName, const KVString& actorName)
{
    KVRect content = GetBounds();
    if (!IsUnsetRect(content))
        content = KVRect(content.left / 20, content.top / 20, content.right / 20, content.bottom / 20);
    return ExportActorCopy(outName, actorName, copyName, content, targetRect, force, 0x1);
}

KVOAsset* KVOAssetDesignElement::FindDescendant(const char16_t* name)
{
    if (!name)
        return nullptr;
    // Containers are named by their dotted clip path: the longest stored prefix wins.
    const KVString path(name);
    if (m_containersFolder) {
        KVOAsset* found = nullptr;
        int start = 0;
        while (start <= path.GetLength()) {
            int dot = path.Find(u'.', start);
            const int end = dot < 0 ? path.GetLength() : dot;
            KVPOSITION pos = m_containersFolder->GetChildren().FindByName(path.Left(end));
            if (!pos)
                break;
            found = m_containersFolder->GetChildren().GetAssetAt(pos);
            if (dot < 0)
                return found;
            start = dot + 1;
        }
    }
    return KVOAsset::FindDescendant(name);
}

KVOAsset* KVOAssetDesignElement::FindDescendantByName(const char16_t* linkageName)
{
    return KVOAsset::FindDescendantByName(linkageName);
}

void KVOAssetDesignElement::Analyze()
{
    ReadDescription(nullptr, false);
    CreateSequenceAction(KVString(u"KVTransformActor"), 2000, 0, nullptr, nullptr, false);
}

bool KVOAssetDesignElement::HasChildMatching()
{
    return (GetFlags() & kFlagInteractive) != 0;
}

void KVOAssetDesignElement::RefreshDesignValues(KVOAssetTheme* theme, int32_t sourceId)
{
    if (sourceId != -1 && sourceId == GetSourceId()) {
        KVPresentationRenderer* renderer = GetInspector();
        if (GetTheme() && renderer) {
            renderer->ResetStage();
            KVRef<KVRenderActionMovieClip> instance(PlaceAlone(*renderer, GetLinkageName()));
            if (instance) {
                StepFrame(*renderer);
                for (KVOAsset* folder : {m_sequenceActionsFolder, m_customActionsFolder}) {
                    if (!folder)
                        continue;
                    for (KVPOSITION pos = folder->GetChildren().GetHeadPosition(); pos;) {
                        KVOAsset* action = folder->GetChildren().GetNextAsset(pos);
                        KVRenderActionObject function;
                        if (!action || !instance->GetMember(action->GetName(), function) || function.IsUndefined())
                            continue;
                        KVRenderActionObject* target = function.Dereference();
                        KVRenderActionObject properties;
                        if (target && target->GetMember(KVString(u"KVProperties"), properties))
                            action->ApplyDesignValue(&properties);
                    }
                }
                instance = nullptr;
                renderer->ResetStage();
                RefreshPreview();
            }
        }
    }
    KVOAsset::RefreshDesignValues(theme, sourceId);
    NotifyChange(kDesignRefreshed, 0);
}

void KVOAssetDesignElement::NotifyDesignMarker(void* context)
{
    KVOAsset::NotifyDesignMarker(context);
    if (m_designMarker2)
        NotifyChange(kElementMarker, 0);
}

void KVOAssetDesignElement::UpdateActionData(KVActionDataList* list, const KVString& name, bool keepOnly)
{
    if (!m_containersFolder)
        return;
    for (KVPOSITION pos = m_containersFolder->GetChildren().GetHeadPosition(); pos;)
        if (KVOAsset* container = m_containersFolder->GetChildren().GetNextAsset(pos))
            container->UpdateActionData(list, name, keepOnly);
}

void KVOAssetDesignElement::CreateActionData(KVActionDataList* list, const KVString& actionName)
{
    if (!list || actionName != u"KVTransformActor")
        return;
    auto* data = new KVActionTransformData;
    data->EnableUndo();
    KVRef<KVActionData> hold(data);
    data->SetName(actionName.GetString());
    list->AddTail(data);
}

void KVOAssetDesignElement::RefreshPreview()
{
    KVActorBadges badges;
    badges.customActions = m_customActionsFolder && m_customActionsFolder->GetChildren().GetHeadPosition() != nullptr;
    badges.addContent = FindSequenceAction(KVString(u"KVAddContent")) != nullptr;
    badges.exchange = FindSequenceAction(KVString(u"KVExchange")) != nullptr;
    CaptureAssetThumbnail(*this, GetLinkageName(), [&](KVMemoryDIB& thumbnail) { DrawActorBadges(thumbnail, badges); });
    NotifyPreviewRebuilt();
}

KVRenderActionMovieClip* KVOAssetDesignElement::CreateActorInstance(KVPresentationRenderer* renderer,
                                                                    const KVPoint* position, int32_t actorNumber)
{
    KVRenderDictionary* dictionary = GetThemeDictionary();
    if (!renderer || GetName().IsEmpty() || !dictionary || !dictionary->LookupName(GetLinkageName()))
        return nullptr;
    // A real actor of the theme, showing itself through its "KVPreview" at its end state.
    return renderer->CreateActorInstance(GetLinkageName(), actorNumber, position, false, true, nullptr);
}
