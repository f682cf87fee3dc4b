// The undoable list of named objects.
#include "core/undo/KVNamedUndoObjectList.h"

KVNamedUndoObjectList::~KVNamedUndoObjectList()
{
    m_list.RemoveAll();
}

KVNamedUndoObject* KVNamedUndoObjectList::GetNamedAt(KVPOSITION pos) const
{
    // A loaded list may hold other undoable objects; they have no name to compare.
    return dynamic_cast<KVNamedUndoObject*>(GetAt(pos));
}

KVPOSITION KVNamedUndoObjectList::FindByName(const char16_t* name) const
{
    std::u16string_view wanted = name ? std::u16string_view(name) : std::u16string_view();
    for (KVPOSITION pos = GetHeadPosition(); pos; pos = KVNodeList<KVRef<KVUndoObject>>::Next(pos)) {
        KVNamedUndoObject* named = GetNamedAt(pos);
        if (named && named->GetName().View() == wanted)
            return pos;
    }
    return nullptr;
}

KVPOSITION KVNamedUndoObjectList::FindSortedPlace(const KVString& name, bool* equal) const
{
    *equal = false;
    for (KVPOSITION pos = GetHeadPosition(); pos; pos = KVNodeList<KVRef<KVUndoObject>>::Next(pos)) {
        KVNamedUndoObject* named = GetNamedAt(pos);
        if (!named)
            continue;
        int order = named->GetName().View().compare(name.View());
        if (order == 0)
            *equal = true;
        else if (order > 0)
            return pos;
    }
    return nullptr;
}

KVPOSITION KVNamedUndoObjectList::AddSorted(KVNamedUndoObject* object)
{
    bool equal = false;
    KVPOSITION before = FindSortedPlace(object->GetName(), &equal);
    if (equal)
        return nullptr;
    return before ? InsertBefore(before, object) : AddTail(object);
}

void KVNamedUndoObjectList::Resort(KVNamedUndoObject* object)
{
    KVPOSITION node = Find(object);
    if (!node)
        return;
    KVRef<KVUndoObject> keep(object);
    RemoveAt(node);
    // An object renamed to a name already present still goes back (after its equals) rather
    // than dropping out of the list.
    bool equal = false;
    KVPOSITION before = FindSortedPlace(object->GetName(), &equal);
    if (before)
        InsertBefore(before, object);
    else
        AddTail(object);
}
