// A tour's stored preview ("KVPreviewPresentation"): the playback dictionary, the stage colour,
// the theme's frame rate and the presentation in its playback form, read straight from the file.
#pragma once

#include <cstdint>
#include <vector>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"

class KVPresentation;
class KVRenderDictionary;

class KVTourPreview {
public:
    // The inflated payload, and zlib's best ratio with some slack: a stored size that claims more
    // is refused before anything is allocated.
    static constexpr uint32_t kMaxPayload = 256u << 20;
    static constexpr uint64_t kMaxInflateRatio = 1100;

    // Reads the preview record of the file; false (holding nothing) when the file cannot be
    // opened, has no preview or a damaged one.
    bool Load(const KVString& path);
    // The record's payload as stored in the stream: u32 version 1, u32 size, u32 stored size,
    // the stored bytes (zlib when the two sizes differ). Empty when it is damaged or too large.
    static std::vector<uint8_t> ReadPayload(const uint8_t* record, size_t size);
    // Parses a payload; false (holding nothing) when it is damaged.
    bool LoadPayload(const std::vector<uint8_t>& payload);

    void Clear();
    KVRenderDictionary* GetDictionary() const { return m_dictionary.get(); }
    KVPresentation* GetPresentation() const { return m_presentation.get(); }
    uint32_t GetBackgroundColor() const { return m_backgroundColor; }
    uint32_t GetFrameRate() const { return m_frameRate; }

private:
    KVRef<KVRenderDictionary> m_dictionary;
    KVRef<KVPresentation> m_presentation;
    uint32_t m_backgroundColor = 0;
    uint32_t m_frameRate = 0;
};
