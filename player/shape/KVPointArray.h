// The points of a shape (twips) with an optional hash index that finds equal points.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/KVPoint.h"
#include "core/object/KVObject.h"

class KVPointArray : public KVObject {
    KV_DECLARE_SERIAL(KVPointArray)
public:
    static constexpr int kIndexBuckets = 1000;
    static constexpr uint32_t kVersion = 1;

    KVPointArray() = default;
    KVPointArray(const KVPointArray&) = delete;
    KVPointArray& operator=(const KVPointArray&) = delete;
    ~KVPointArray() override = default;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    int GetCapacity() const { return m_capacity; }
    const KVPoint& operator[](int i) const { return m_points[static_cast<size_t>(i)]; }
    const KVPoint& GetAt(int i) const { return m_points[static_cast<size_t>(i)]; }
    const KVPoint* GetData() const { return m_points.get(); }
    bool HasIndex() const { return m_index != nullptr; }

    // growStep -1 keeps the current step. Size 0 frees the storage.
    void SetSize(int n, int growStep = -1);
    // Not entered into the index.
    void SetAtGrow(int i, const KVPoint& point);
    // Appends without looking for an equal point; not entered into the index.
    int Add(const KVPoint& point);
    // Returns the index of an equal point entered through the index, appending it when absent.
    int FindOrAdd(const KVPoint& point);
    void FreeIndex();
    void RemoveAll();
    // Copies the points (not the index).
    void Copy(const KVPointArray& other);

    void Serialize(KVArchive& ar) override;

private:
    struct IndexNode {
        int point;
        int next;   // node position in m_indexNodes, -1 ends the chain
    };
    struct Index {
        int heads[kIndexBuckets];
        std::vector<IndexNode> nodes;
    };
    static int BucketOf(const KVPoint& point);

    std::unique_ptr<KVPoint[]> m_points;
    int m_count = 0;
    int m_capacity = 0;
    int m_growStep = 16;
    std::unique_ptr<Index> m_index;
};
