// The product's stop: its extra word, relayed action changes and stored form.
#include "assets/product/KVOPresentationPoint.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/actions/KVPresentationPointActionList.h"

namespace {

constexpr KVChangeCode kActionCreated = 5102;

} // namespace

KV_IMPLEMENT_SERIAL(KVOPresentationPoint, KVPresentationPoint, 11011, kKVSchemaVersionable | 1)

KVRef<KVPresentationPoint> KVOPresentationPoint::Clone()
{
    auto* copy = new KVOPresentationPoint(*this);
    copy->EnableUndo();
    copy->RemoveAllListeners();
    return KVRef<KVPresentationPoint>(copy);
}

void KVOPresentationPoint::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (auto* action = dynamic_cast<KVPresentationPointAction*>(source)) {
        if (code != kNotRelayedCode)
            NotifyChange(code, KVChangeArgOf(action));
        return;
    }
    KVPresentationPoint::OnChange(source, code, argument);
}

void KVOPresentationPoint::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kIgnoredUndoCode)
        return;
    KVPresentationPoint::ApplyUndo(record);
}

void KVOPresentationPoint::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVPresentationPoint::Serialize(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_extraWord));
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVPresentationPoint::Serialize(ar);
    m_extraWord = static_cast<int32_t>(ar.ReadDWord());
}

KVOPresentationPointAction* KVOPresentationPoint::CreateAction(KVPresentationPoint* point, KVOAsset* designElement,
                                                               int32_t actorId, int32_t actionId,
                                                               const KVString& sequenceName,
                                                               const char16_t* customText,
                                                               const KVRenderPlaceObject* placement)
{
    auto* action = new KVOPresentationPointAction(designElement, actorId, actionId, sequenceName, customText, placement);
    action->EnableUndo();
    KVRef<KVOPresentationPointAction> hold(action);
    if (!point)
        return hold.Detach();
    KVPresentationPointActionList* list = point->GetActionList();
    action->AddListener(point);
    list->AddHead(action);
    for (KVPOSITION pos = list->GetHeadPosition(); pos;) {
        auto* other = static_cast<KVPresentationPointAction*>(list->GetNext(pos));
        if (other == action || other->GetActorInstanceID() != actorId)
            continue;
        if (other->GetSequenceActionName() == u"KVAddActor" || other->GetSequenceActionName() == u"KVAddSound") {
            action->SetDependentAction(other);
            break;
        }
    }
    point->NotifyChange(kActionCreated, KVChangeArgOf(action));
    return action;
}

KVOPresentationPointAction* KVOPresentationPoint::FindActionWithProperties(int32_t actorId) const
{
    KVPresentationPointActionList* list = GetActionList();
    for (KVPOSITION pos = list->GetHeadPosition(); pos;) {
        auto* action = dynamic_cast<KVOPresentationPointAction*>(list->GetNext(pos));
        if (!action || action->GetActorInstanceID() != actorId || !action->GetDesignElement())
            continue;
        if (action->GetDesignElement()->GetDesignValue() > 0)
            return action;
        KVOAsset* sequence = action->GetSequenceActionAsset();
        if (sequence && sequence->GetDesignValue() > 0)
            return action;
    }
    return nullptr;
}
