// Typed access to the lists of acts and points, and the point list's copy.
#include "presentation/model/KVPresentationLists.h"

#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"

KVPresentationSection* KVPresentationSectionList::GetSectionAt(KVPOSITION pos) const
{
    return static_cast<KVPresentationSection*>(GetAt(pos));
}

KVPresentationSection* KVPresentationSectionList::GetNextSection(KVPOSITION& pos) const
{
    return static_cast<KVPresentationSection*>(GetNext(pos));
}

KVPresentationPoint* KVPresentationPointList::GetPointAt(KVPOSITION pos) const
{
    return static_cast<KVPresentationPoint*>(GetAt(pos));
}

KVPresentationPoint* KVPresentationPointList::GetNextPoint(KVPOSITION& pos) const
{
    return static_cast<KVPresentationPoint*>(GetNext(pos));
}

void KVPresentationPointList::CopyFrom(const KVPresentationPointList& other, KVChangeListener* listener)
{
    if (&other == this)
        return;
    RemoveAll(true);
    for (KVPOSITION pos = other.GetHeadPosition(); pos;) {
        KVRef<KVPresentationPoint> copy = other.GetNextPoint(pos)->Clone();
        if (listener)
            copy->AddListener(listener);
        AddTail(copy.get());
    }
}
