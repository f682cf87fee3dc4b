// A tour's stops and actions as text.
#include "tests/editor/TourStateText.h"

#include <functional>

#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {

std::string TourStateText(KVPresentation& tour)
{
    std::string state;
    KVPresentationLayout* layout = tour.GetCurrentLayout();
    if (!layout)
        return state;
    for (int i = 0; i < layout->GetChildCount(); ++i) {
        KVPresentationPoint* point = layout->GetChildAt(i);
        state += "stop " + std::to_string(i) + ":";
        KVPresentationPointActionList* actions = point ? point->GetActionList() : nullptr;
        for (KVPOSITION pos = actions ? actions->GetHeadPosition() : nullptr; pos;) {
            KVPresentationPointAction* action = actions->GetNextAction(pos);
            const Bytes stored = StoreBytes([&](KVArchive& ar) { action->Serialize(ar); });
            state += " " + std::to_string(action->GetActorInstanceID()) + "/" +
                     action->GetSequenceActionName().ToUtf8() + "/" + std::to_string(stored.size()) + "/" +
                     std::to_string(std::hash<std::string>()(std::string(stored.begin(), stored.end())));
        }
        state += "\n";
    }
    return state;
}

} // namespace kvtest
