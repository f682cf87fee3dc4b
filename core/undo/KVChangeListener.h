// The receiver of change notifications.
#pragma once

#include <cstdint>

class KVChangeObject;

// Codes are chosen by the sender; the argument's meaning belongs to the code (a number or a
// pointer, hence pointer-sized).
using KVChangeCode = uint32_t;
using KVChangeArg = uintptr_t;

template <class T>
KVChangeArg KVChangeArgOf(T* pointer)
{
    return reinterpret_cast<KVChangeArg>(pointer);
}

class KVChangeListener {
public:
    KVChangeListener() = default;
    KVChangeListener(const KVChangeListener&) : KVChangeListener() {}
    KVChangeListener& operator=(const KVChangeListener&) { return *this; }
    virtual ~KVChangeListener();

    // The source is null for a global notification.
    virtual void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument);

    // A listener is called only while its enable count is 1 or more.
    int32_t GetEnableCount() const { return m_enableCount; }
    void EnableListening() { ++m_enableCount; }
    void DisableListening() { --m_enableCount; }

private:
    int32_t m_enableCount = 1;
};
