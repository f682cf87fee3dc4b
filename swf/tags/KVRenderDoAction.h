// DoAction: a block of ActionScript bytecode kept exactly as read, with its leading constant pool.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/model/KVRenderControlTag.h"

// The decoded constant pool of a block: pointers to the zero-terminated strings inside the
// block's own bytes, so they live exactly as long as the bytes.
struct KVRenderConstantPool {
    std::vector<const char*> m_strings;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_strings.size()); }
    bool IsEmpty() const { return m_strings.empty(); }
    void Clear() { m_strings.clear(); }
};

class KVRenderDoAction : public KVRenderControlTag {
    KV_DECLARE_SERIAL(KVRenderDoAction)
public:
    static constexpr uint8_t kActionEnd = 0x00;
    static constexpr uint8_t kActionConstantPool = 0x88;

    KVRenderDoAction() : KVRenderControlTag(kTagDoAction) {}
    // The other's code, flags and a copy of its bytes; the pool starts empty.
    KVRenderDoAction(const KVRenderDoAction& other);
    KVRenderDoAction& operator=(const KVRenderDoAction& other);
    ~KVRenderDoAction() override;

    // The same bytes in both formats; the record frames them.
    void Serialize(KVArchive& ar) override;
    KVRenderControlTag* Clone() const override;
    // Queues the block on the clip (frames a goto passes over run no scripts).
    bool Execute(KVRenderActionMovieClip* clip, int32_t frame, bool seeking) override;
    // Renames "__KV" in the pool strings, in place and only when the bytes keep their length.
    void ReplaceNamePrefix(const KVString& ignored, const KVString& replacement) override;
    // The ids of the definitions exported under the pool strings (or "__Packages." + string).
    void CollectDependencies(KVRenderDictionary* dictionary, KVRenderIdList& ids) override;

    // A copy of the bytes (none for length 0); drops the pool.
    void SetActionBytes(const uint8_t* bytes, uint32_t length);
    // Appends the other block after this one's final End action; ORs the flags; drops the pool.
    KVRenderDoAction& operator+=(const KVRenderDoAction& other);
    void Append(const KVRenderDoAction& other) { *this += other; }

    const uint8_t* GetActionBytes() const { return m_bytes.get(); }
    uint32_t GetLength() const { return m_length; }
    bool HasActions() const { return m_length != 0; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }

    // The cached pool (empty until decoded). The interpreter fills it when the block's
    // ConstantPool action runs.
    KVRenderConstantPool& GetConstantPool() { return m_pool; }
    void DropConstantPool() { m_pool.Clear(); }
    // Decodes a ConstantPool action at the byte offset into the pool; false when the record is
    // not one or does not fit the block (the pool is then left empty).
    bool DecodeConstantPool(uint32_t offset, KVRenderConstantPool& pool) const;

protected:
    explicit KVRenderDoAction(uint16_t code) : KVRenderControlTag(code) {}

private:
    // The pool the tools work on: the cached one, or one decoded from the block's first action;
    // null when neither exists.
    const KVRenderConstantPool* PoolForTools(KVRenderConstantPool& scratch) const;

    uint32_t m_flags = 0;
    std::unique_ptr<uint8_t[]> m_bytes;
    uint32_t m_length = 0;
    KVRenderConstantPool m_pool;
};
