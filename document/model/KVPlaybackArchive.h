// The playback archive of a tour (the publish dictionary without the shell, the stage colour, the
// theme's frame rate and the playback tree, compressed) and the stored form of any payload. The
// document's preview stream, the viewer file and the projector carry it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/undo/KVRef.h"

class KVArchive;
class KVPresentation;
class KVRenderDictionary;

// A payload as stored: its raw length and the stored bytes (a zlib stream, or the raw bytes when
// compression failed, the two sizes then equal).
struct KVStoredPayload {
    uint32_t rawSize = 0;
    std::vector<uint8_t> stored;
};

// Compresses bytes as one zlib stream into a buffer of twice their size; on failure the stored
// bytes are the raw bytes.
KVStoredPayload CompressPayload(const uint8_t* bytes, size_t size);

// The stage colour a playback archive carries: the current layout's, else the presentation
// layout's, else the presentation's own.
uint32_t PlaybackBackgroundColor(const KVPresentation& presentation);

class KVPlaybackArchive {
public:
    // Makes the publish dictionary without the shell (its snapshots freed); null when it cannot.
    using DictionaryBuilder = std::function<KVRef<KVRenderDictionary>()>;

    KVPlaybackArchive(KVPresentation& presentation, DictionaryBuilder dictionary, uint32_t frameRate);

    // The archive written and compressed; nothing when the dictionary could not be made or an
    // archive error occurred.
    std::optional<KVStoredPayload> Build();
    // The dictionary (serialised with itself as the archive's context), colour and frame rate.
    bool WriteDictionary(KVArchive& ar);

private:
    KVPresentation& m_presentation;
    DictionaryBuilder m_dictionary;
    uint32_t m_frameRate;
};
