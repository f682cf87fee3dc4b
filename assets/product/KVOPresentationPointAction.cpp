// The product's point action: linking to the theme, duration, action data and stored form.
#include "assets/product/KVOPresentationPointAction.h"

#include <algorithm>

#include "assets/base/KVOAsset.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/design/KVPropertyPanels.h"
#include "assets/kinds/KVOAssetMovieClip.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

constexpr KVChangeCode kTransformDurationChanged = 6104;
constexpr KVChangeCode kSoundDurationChanged = 6308;
constexpr KVChangeCode kDesignValuesChanged = 7205;

} // namespace

KV_IMPLEMENT_SERIAL(KVOPresentationPointAction, KVPresentationPointAction, 11012, kKVSchemaVersionable | 1)

KVOPresentationPointAction::KVOPresentationPointAction() = default;

KVOPresentationPointAction::KVOPresentationPointAction(KVOAsset* designElement, int32_t actorId, int32_t actionId,
                                                       const KVString& sequenceName, const char16_t* customText,
                                                       const KVRenderPlaceObject* placement)
    : KVPresentationPointAction(actorId, actionId, sequenceName, customText, placement)
{
    if (designElement) {
        m_designElement = KVRef<KVOAsset>(designElement);
        Listen(true);
        SetActorName(designElement->GetLinkageName());
    }
    // The duration counts the action data's own durations: the data come first.
    RefreshActionData();
    UpdateDuration();
    if (GetSequenceActionAsset())
        ReloadVariables();
}

KVOPresentationPointAction::KVOPresentationPointAction(const KVOPresentationPointAction& other)
    : KVPresentationPointAction(other), KVChangeListener(other), m_designElement(other.m_designElement)
{
}

KVOPresentationPointAction::~KVOPresentationPointAction()
{
    Listen(false);
    if (KVActionDataList* list = GetActionDataList())
        list->RemoveListenerFromAll(this);
}

void KVOPresentationPointAction::Listen(bool on)
{
    if (!on) {
        if (m_listenedElement)
            m_listenedElement->RemoveListener(this);
        if (m_listenedSequence)
            m_listenedSequence->RemoveListener(this);
        m_listenedElement = m_listenedSequence = nullptr;
        return;
    }
    Listen(false);
    if (!m_designElement)
        return;
    m_listenedElement = m_designElement.get();
    m_listenedElement->AddListener(this);
    m_listenedSequence = GetSequenceActionAsset();
    if (m_listenedSequence)
        m_listenedSequence->AddListener(this);
}

KVOAsset* KVOPresentationPointAction::GetSequenceActionAsset() const
{
    if (!m_designElement || GetSequenceActionName().IsEmpty())
        return nullptr;
    return m_designElement->FindDescendant(GetSequenceActionName().GetString());
}

KVRef<KVPresentationPointAction> KVOPresentationPointAction::Clone() const
{
    auto* copy = new KVOPresentationPointAction(*this);
    copy->EnableUndo();
    return KVRef<KVPresentationPointAction>(copy);
}

KVString KVOPresentationPointAction::GetActorName() const
{
    return m_designElement ? m_designElement->GetName() : KVString();
}

bool KVOPresentationPointAction::AddActionData(KVActionData* data)
{
    if (!KVPresentationPointAction::AddActionData(data))
        return false;
    data->AddListener(this);
    return true;
}

void KVOPresentationPointAction::RefreshActionData()
{
    KVActionDataList* list = GetActionDataList();
    if (!list || !m_designElement)
        return;
    m_designElement->CreateActionData(list, GetSequenceActionName());
    list->RemoveListenerFromAll(this);
    list->AddListenerToAll(this);
}

void KVOPresentationPointAction::UpdateDuration()
{
    uint32_t duration = GetDuration();
    if (m_designElement) {
        auto* sequence = dynamic_cast<KVOAssetSequenceAction*>(GetSequenceActionAsset());
        duration = sequence ? sequence->GetDefaultDuration() : 0;
    }
    if (KVActionDataList* list = GetActionDataList()) {
        // -1 (no duration) compares as the largest unsigned value and so never wins.
        uint32_t longest = 0;
        for (KVPOSITION pos = list->GetHeadPosition(); pos;) {
            KVActionData* data = list->GetDataAt(pos);
            list->GetNext(pos);
            const int32_t own = data ? data->GetDuration() : -1;
            if (own > 0)
                longest = std::max(longest, static_cast<uint32_t>(own));
        }
        if (longest > 0)
            duration = longest;
    }
    SetDuration(duration);
}

void KVOPresentationPointAction::RelinkDesignElement(KVOAsset* context)
{
    Listen(false);
    m_designElement = nullptr;
    // The stored actor name is the design element's linkage name.
    const KVString linkage = KVPresentationPointAction::GetActorName();
    KVOAsset* found = context && !linkage.IsEmpty() ? context->FindDescendantByName(linkage.GetString()) : nullptr;
    if (dynamic_cast<KVOAssetDesignElement*>(found) || dynamic_cast<KVOAssetSound*>(found)) {
        m_designElement = KVRef<KVOAsset>(found);
        Listen(true);
    } else {
        // An actor the theme no longer has takes no time.
        SetDuration(0);
    }
    UpdateDuration();
}

void KVOPresentationPointAction::ReloadVariables()
{
    if (KVOAsset* sequence = GetSequenceActionAsset())
        ReadPropertyPanels(sequence, &GetVariables(), nullptr);
}

bool KVOPresentationPointAction::ExportDesignElement(KVString& outName, const KVRect& targetRect, bool force,
                                                     const KVString& copyName)
{
    KVOAsset* element = m_designElement.get();
    const KVString actor = GetActorName();
    if (auto* design = dynamic_cast<KVOAssetDesignElement*>(element))
        return design->ExportDefinition(outName, targetRect, force, copyName, actor);
    if (auto* sound = dynamic_cast<KVOAssetSound*>(element))
        return sound->ExportDefinition(outName, targetRect, force, actor);
    if (auto* clip = dynamic_cast<KVOAssetMovieClip*>(element))
        return clip->ExportDefinition(outName, targetRect, force, copyName, actor);
    return false;
}

void KVOPresentationPointAction::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (code == kTransformDurationChanged || code == kSoundDurationChanged) {
        if (auto* data = dynamic_cast<KVActionData*>(source))
            SetDuration(static_cast<uint32_t>(data->GetDuration()));
        return;
    }
    if (code == kDesignValuesChanged && m_designElement && source && source == GetSequenceActionAsset())
        ReloadVariables();
}

void KVOPresentationPointAction::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kIgnoredUndoCode)
        return;
    KVPresentationPointAction::ApplyUndo(record);
}

void KVOPresentationPointAction::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVPresentationPointAction::Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    auto* context = dynamic_cast<KVOAsset*>(ar.GetContext());
    KVOAssetTheme* theme = context ? context->GetTheme() : nullptr;
    KVObject* saved = ar.GetContext();
    if (theme && theme->GetDictionary())
        ar.SetContext(theme->GetDictionary());
    try {
        KVPresentationPointAction::Serialize(ar);
    } catch (...) {
        ar.SetContext(saved);
        throw;
    }
    ar.SetContext(saved);
    if (KVActionDataList* list = GetActionDataList())
        list->AddListenerToAll(this);
    Listen(false);
    m_designElement = nullptr;
    RelinkDesignElement(context);
}
