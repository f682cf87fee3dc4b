// Growable arrays: the KVArray template and its plain-value instances.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/object/KVObject.h"

// The stored form of the plain-value arrays (count prefix, then one raw block), kept out of
// this header so that it does not pull in the archive.
struct KVRawArrayIO {
    static bool IsStoring(KVArchive& ar);
    static void WriteCount(KVArchive& ar, uint32_t count);
    static uint32_t ReadCount(KVArchive& ar);
    static void WriteBlock(KVArchive& ar, const void* data, size_t bytes);
    // Throws the archive's end-of-file exception when fewer bytes arrive.
    static void ReadBlock(KVArchive& ar, void* data, size_t bytes);
};

// Element storage with the growth rules of every array: a grow step of 0 means an eighth
// of the size, 4 to 1024 elements; new slots are value-initialised (zero, null, empty).
template <class TYPE, class ARG_TYPE = const TYPE&>
class KVArray : public KVObject {
public:
    KVArray() = default;
    explicit KVArray(int growBy) : m_nGrowBy(growBy) {}
    KVArray(const KVArray&) = delete;
    KVArray& operator=(const KVArray&) = delete;
    ~KVArray() override = default;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }
    int GetUpperBound() const { return m_nSize - 1; }
    int GetAllocSize() const { return m_nMaxSize; }
    int GetGrowBy() const { return m_nGrowBy; }

    // growBy -1 keeps the current grow step. Size 0 frees the data.
    void SetSize(int newSize, int growBy = -1)
    {
        assert(newSize >= 0);
        if (growBy >= 0)
            m_nGrowBy = growBy;
        if (newSize <= 0) {
            m_pData.reset();
            m_nSize = m_nMaxSize = 0;
            return;
        }
        if (newSize <= m_nMaxSize) {
            // Slots given up are reset so that they hold nothing when reused.
            for (int i = newSize; i < m_nSize; ++i)
                m_pData[i] = TYPE();
            m_nSize = newSize;
            return;
        }
        int64_t grow = m_nGrowBy;
        if (grow == 0)
            grow = std::clamp(m_nSize / 8, 4, 1024);
        int64_t newMax = std::max<int64_t>(newSize, int64_t{m_nMaxSize} + grow);
        newMax = std::min<int64_t>(newMax, INT32_MAX);
        Reallocate(static_cast<int>(newMax));
        m_nSize = newSize;
    }

    // Shrinks the allocation to the size.
    void FreeExtra()
    {
        if (m_nSize != m_nMaxSize) {
            if (m_nSize == 0)
                m_pData.reset();
            else
                Reallocate(m_nSize);
            m_nMaxSize = m_nSize;
        }
    }

    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(int index) const { return m_pData[Checked(index)]; }
    TYPE& GetAt(int index) { return m_pData[Checked(index)]; }
    TYPE& ElementAt(int index) { return m_pData[Checked(index)]; }
    void SetAt(int index, ARG_TYPE value) { m_pData[Checked(index)] = value; }
    const TYPE& operator[](int index) const { return GetAt(index); }
    TYPE& operator[](int index) { return GetAt(index); }
    const TYPE* GetData() const { return m_pData.get(); }
    TYPE* GetData() { return m_pData.get(); }

    // Stores at the index, growing the array to index + 1 first when needed.
    void SetAtGrow(int index, ARG_TYPE value)
    {
        assert(index >= 0);
        TYPE copy(value); // the value may live in this array
        if (index >= m_nSize)
            SetSize(index + 1, -1);
        m_pData[index] = std::move(copy);
    }

    int Add(ARG_TYPE value)
    {
        int index = m_nSize;
        SetAtGrow(index, value);
        return index;
    }

    int Append(const KVArray& source)
    {
        int oldSize = m_nSize;
        int count = source.m_nSize;
        if (&source == this) {
            SetSize(oldSize + count, -1);
            std::copy(m_pData.get(), m_pData.get() + count, m_pData.get() + oldSize);
        } else {
            SetSize(oldSize + count, -1);
            std::copy(source.m_pData.get(), source.m_pData.get() + count, m_pData.get() + oldSize);
        }
        return oldSize;
    }

    void Copy(const KVArray& source)
    {
        if (&source == this)
            return;
        SetSize(source.m_nSize, -1);
        std::copy(source.m_pData.get(), source.m_pData.get() + source.m_nSize, m_pData.get());
    }

    // Inserts count copies of the value before the index (past the end grows the array).
    void InsertAt(int index, ARG_TYPE value, int count = 1)
    {
        assert(index >= 0 && count > 0);
        TYPE copy(value);
        if (index >= m_nSize) {
            SetSize(index + count, -1);
        } else {
            int oldSize = m_nSize;
            SetSize(m_nSize + count, -1);
            std::move_backward(m_pData.get() + index, m_pData.get() + oldSize, m_pData.get() + oldSize + count);
        }
        std::fill(m_pData.get() + index, m_pData.get() + index + count, copy);
    }

    void RemoveAt(int index, int count = 1)
    {
        assert(index >= 0 && count >= 0 && index + count <= m_nSize);
        std::move(m_pData.get() + index + count, m_pData.get() + m_nSize, m_pData.get() + index);
        for (int i = m_nSize - count; i < m_nSize; ++i)
            m_pData[i] = TYPE();
        m_nSize -= count;
    }

    // Plain values: count prefix, then the elements as one raw block. Other element types
    // are stored by the classes built on this template.
    void Serialize(KVArchive& ar) override
    {
        if constexpr (std::is_trivially_copyable_v<TYPE>) {
            if (KVRawArrayIO::IsStoring(ar)) {
                KVRawArrayIO::WriteCount(ar, static_cast<uint32_t>(m_nSize));
                if (m_nSize > 0)
                    KVRawArrayIO::WriteBlock(ar, m_pData.get(), sizeof(TYPE) * static_cast<size_t>(m_nSize));
            } else {
                uint32_t count = KVRawArrayIO::ReadCount(ar);
                SetSize(0, -1);
                // Read in pieces so that a broken count ends at the data's end, not in a huge allocation.
                constexpr uint32_t kPiece = std::max<uint32_t>(1, 65536 / sizeof(TYPE));
                uint32_t done = 0;
                while (done < count) {
                    uint32_t piece = std::min(count - done, kPiece);
                    if (done + piece > static_cast<uint32_t>(INT32_MAX))
                        break;
                    SetSize(static_cast<int>(done + piece), -1);
                    KVRawArrayIO::ReadBlock(ar, m_pData.get() + done, sizeof(TYPE) * piece);
                    done += piece;
                }
            }
        }
    }

private:
    int Checked(int index) const
    {
        assert(index >= 0 && index < m_nSize);
        return index;
    }

    void Reallocate(int newMax)
    {
        std::unique_ptr<TYPE[]> data(new TYPE[static_cast<size_t>(newMax)]());
        std::move(m_pData.get(), m_pData.get() + std::min(m_nSize, newMax), data.get());
        m_pData = std::move(data);
        m_nMaxSize = newMax;
    }

    std::unique_ptr<TYPE[]> m_pData;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;
};

class KVIntArray : public KVArray<int, int> {
    KV_DECLARE_RUNTIME_CLASS(KVIntArray)
public:
    using KVArray::KVArray;
};

class KVDWORDArray : public KVArray<uint32_t, uint32_t> {
    KV_DECLARE_RUNTIME_CLASS(KVDWORDArray)
public:
    using KVArray::KVArray;
};
