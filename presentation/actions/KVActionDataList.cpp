// KVActionDataList: lookups over a point action's action data.
#include "presentation/actions/KVActionDataList.h"

KVPOSITION KVActionDataList::FindByContainerName(const KVString& name) const
{
    for (KVPOSITION pos = GetHeadPosition(); pos;) {
        KVPOSITION here = pos;
        auto* data = dynamic_cast<KVActionData*>(GetNext(pos));
        if (data && data->GetContainerName() == name)
            return here;
    }
    return nullptr;
}
