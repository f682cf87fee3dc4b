// The fill and line styles of a shape, by position; each array owns its styles.
#pragma once

#include <memory>
#include <vector>

#include "player/shape/KVFillStyle.h"

class KVStyleArray {
public:
    KVStyleArray() = default;
    KVStyleArray(const KVStyleArray&) = delete;
    KVStyleArray& operator=(const KVStyleArray&) = delete;

    int GetSize() const { return static_cast<int>(m_styles.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_styles.empty(); }
    KVFillStyle* GetAt(int i) const { return m_styles[static_cast<size_t>(i)].get(); }
    KVFillStyle* operator[](int i) const { return GetAt(i); }
    // Null outside the array.
    KVFillStyle* Find(int i) const { return i >= 0 && i < GetSize() ? GetAt(i) : nullptr; }
    // Takes the style; returns its position.
    int Add(std::unique_ptr<KVFillStyle> style)
    {
        m_styles.push_back(std::move(style));
        return GetSize() - 1;
    }
    // Deletes every style and empties the array.
    void DeleteAll() { m_styles.clear(); }
    // Replaces the contents by clones of the other array's styles.
    void CopyFrom(const KVStyleArray& other)
    {
        if (&other == this)
            return;
        DeleteAll();
        for (const auto& style : other.m_styles)
            m_styles.push_back(style->Clone());
    }

    auto begin() const { return m_styles.begin(); }
    auto end() const { return m_styles.end(); }

private:
    std::vector<std::unique_ptr<KVFillStyle>> m_styles;
};

class KVFillStyleArray : public KVStyleArray {};
// Holds line styles (plain, LINESTYLE2 and morph line styles).
class KVLineStyleArray : public KVStyleArray {};
