// A timeline record whose class is not in the registry, kept as its bytes and written back as read.
#pragma once

#include <vector>

#include "swf/model/KVRenderControlTag.h"

class KVRenderUnknownTag : public KVRenderControlTag {
    KV_DECLARE_RUNTIME_CLASS(KVRenderUnknownTag)
public:
    KVRenderUnknownTag(uint16_t code, std::vector<uint8_t> bytes)
        : KVRenderControlTag(code), m_bytes(std::move(bytes)) {}

    // SWF only: the own format has no class for these records, so frames leave them out there.
    void Serialize(KVArchive& ar) override;
    KVRenderControlTag* Clone() const override;
    bool Execute(KVRenderActionMovieClip* clip, int32_t frame, bool seeking) override;

    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

    // Reads the rest of the current record into a new undo-enabled tag.
    static KVRenderUnknownTag* ReadRecord(KVArchive& ar, uint16_t code);

private:
    std::vector<uint8_t> m_bytes;
};
