// KVPresentationLayoutList: typed access and copies of layouts.
#include "presentation/model/KVPresentationLayoutList.h"

#include "presentation/model/KVPresentationLayout.h"

KVPresentationLayout* KVPresentationLayoutList::GetLayoutAt(KVPOSITION pos) const
{
    return static_cast<KVPresentationLayout*>(GetAt(pos));
}

KVPresentationLayout* KVPresentationLayoutList::GetNextLayout(KVPOSITION& pos) const
{
    return static_cast<KVPresentationLayout*>(GetNext(pos));
}

void KVPresentationLayoutList::CopyFrom(const KVPresentationLayoutList& other)
{
    for (KVPOSITION pos = other.GetHeadPosition(); pos;) {
        KVRef<KVPresentationLayout> copy = other.GetNextLayout(pos)->CloneLayout();
        if (copy)
            AddTail(copy.get());
    }
}
