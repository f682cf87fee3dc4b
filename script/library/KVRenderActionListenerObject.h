// The base of the built-in objects that keep listeners (Stage, Selection, Mouse, Key).
#pragma once

#include <vector>

#include "script/value/KVRenderActionObject.h"

class KVActionRuntime;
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
    // Calls the method on each listener that has it as a function, listener as this, in order;
    // then on the listeners of every other group's object that shares this one's state.
    void Broadcast(const KVString& method, const std::vector<KVRenderActionObject>& arguments = {});
    // Movies of each version group have an object of their own, with its own listeners; the
    // state behind them (focus, last key, scale mode) is one, kept by the first group's object.
    void ShareStateOf(KVRenderActionListenerObject* first) { m_stateHolder = KVActionRef(first); }
    KVRenderActionListenerObject* StateHolder()
    {
        return m_stateHolder ? static_cast<KVRenderActionListenerObject*>(m_stateHolder.get()) : this;
    }
    // The _global name each group holds such an object under; null for another type.
    static const char16_t* GlobalName(uint32_t type);
    // The object of that name in every group made so far, where it is still such an object.
    static std::vector<KVRenderActionListenerObject*> InEveryGroup(KVActionRuntime& runtime, uint32_t type);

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

    void BroadcastOwn(const KVString& method, const std::vector<KVRenderActionObject>& arguments);

    KVActionRef m_listeners;
    KVActionRef m_stateHolder;
};
