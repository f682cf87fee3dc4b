// An intrusive smart pointer over the AddRef/Release protocol of reference-counted model objects.
#pragma once

#include <cstddef>
#include <utility>

template <class T>
class KVRef {
public:
    KVRef() = default;
    KVRef(std::nullptr_t) {}
    // Takes a new reference.
    explicit KVRef(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    KVRef(const KVRef& other) : KVRef(other.m_object) {}
    KVRef(KVRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    KVRef(KVRef<U>&& other) noexcept : m_object(other.Detach()) {}
    ~KVRef()
    {
        if (m_object)
            m_object->Release();
    }

    KVRef& operator=(const KVRef& other)
    {
        KVRef(other).swap(*this);
        return *this;
    }
    KVRef& operator=(KVRef&& other) noexcept
    {
        KVRef(std::move(other)).swap(*this);
        return *this;
    }
    KVRef& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    // Wraps a reference the caller already holds, without taking another.
    static KVRef Adopt(T* object)
    {
        KVRef ref;
        ref.m_object = object;
        return ref;
    }

    // Gives the reference up to the caller without releasing it.
    T* Detach() { return std::exchange(m_object, nullptr); }

    // The new object is referenced before the old one is released (which may delete it).
    void reset(T* object = nullptr)
    {
        if (object)
            object->AddRef();
        T* old = std::exchange(m_object, object);
        if (old)
            old->Release();
    }

    void swap(KVRef& other) noexcept { std::swap(m_object, other.m_object); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    friend bool operator==(const KVRef& a, const KVRef& b) { return a.m_object == b.m_object; }
    friend bool operator==(const KVRef& a, const T* b) { return a.m_object == b; }
    friend bool operator==(const KVRef& a, std::nullptr_t) { return a.m_object == nullptr; }

private:
    template <class U>
    friend class KVRef;

    T* m_object = nullptr;
};
