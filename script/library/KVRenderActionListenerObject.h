// The base of the built-in objects that keep listeners (Stage, Selection, Mouse, Key).
#pragma once

#include <vector>

#include "script/value/KVRenderActionObject.h"

class KVRenderActionArray;
class KVRenderActionContext;

// Appends the object to a listeners Array unless an element already designates it (references
// followed); true when it was appended.
bool AddListenerToArray(KVRenderActionArray& listeners, const KVRenderActionObject& object);

class KVRenderActionListenerObject : public KVRenderActionObject {
public:
    explicit KVRenderActionListenerObject(uint32_t type)
    {
        SetObject();
        SetType(type);
    }

    // Appends the object unless it is there already.
    void AddListener(const KVRenderActionObject& listener);
    // Removes the first element that designates the object; false when it was not there.
    bool RemoveListener(const KVRenderActionObject& listener);
    void ClearListeners();
    // Creates the list now, so that scripts find _listeners before the first addListener.
    void ExposeListeners() { Listeners(); }
    int32_t GetListenerCount() const;
    // Calls the method on each listener that has it as a function, listener as this, in order.
    void Broadcast(const KVString& method, const std::vector<KVRenderActionObject>& arguments = {});

    void Clear() override;

    // The addListener and removeListener natives shared by the four objects.
    static void AddListenerNative(KVRenderActionContext& context, int argumentCount);
    static void RemoveListenerNative(KVRenderActionContext& context, int argumentCount);

protected:
    // Calls a function member of an object with the object as this; false without one.
    bool CallMember(KVRenderActionObject& object, const KVString& method,
                    const std::vector<KVRenderActionObject>& arguments);

private:
    KVRenderActionArray* Listeners();

    KVActionRef m_listeners;
};
