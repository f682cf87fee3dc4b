// KVNamedObjectList: search by name and sorted insertion.
#include "core/fonts/KVNamedObjectList.h"

#include "core/fonts/KVNamedObject.h"

KVNamedObject* KVNamedObjectList::NamedAt(const KVObList& list, KVPOSITION pos)
{
    return dynamic_cast<KVNamedObject*>(list.GetAt(pos));
}

KVPOSITION KVNamedObjectList::FindByName(const KVString& name) const
{
    for (KVPOSITION pos = GetHeadPosition(); pos; pos = Next(pos)) {
        const KVNamedObject* object = NamedAt(*this, pos);
        if (object && (object->GetName() == name || object->GetFullName() == name))
            return pos;
    }
    return nullptr;
}

KVPOSITION KVNamedObjectList::AddSorted(KVNamedObject* object)
{
    if (!object)
        return nullptr;
    const KVString& name = object->GetName();
    KVPOSITION before = nullptr;
    for (KVPOSITION pos = GetHeadPosition(); pos; pos = Next(pos)) {
        const KVNamedObject* other = NamedAt(*this, pos);
        if (!other)
            continue;
        if (other->GetName() == name)
            return nullptr;
        if (!before && name < other->GetName())
            before = pos;
    }
    return before ? InsertBefore(before, object) : AddTail(object);
}

void KVNamedObjectList::DeleteAll()
{
    for (KVPOSITION pos = GetHeadPosition(); pos; pos = Next(pos))
        delete GetAt(pos);
    RemoveAll();
}
