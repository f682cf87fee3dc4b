// Helpers of the movie model's tests: fixture movies, loading bytes, and a movie's outline.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/undo/KVRef.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace kvtest {

using Bytes = std::vector<uint8_t>;

// The bytes of a fixture movie written by tests/fixtures/swf (name without extension).
Bytes FixtureMovie(const std::string& name);
Bytes ReadFileBytes(const std::string& path);

// A dictionary with an empty root sprite, as the program prepares one before loading.
struct LoadedMovie {
    KVRef<KVRenderDictionary> dictionary;
    KVRenderSpriteDef* root = nullptr;
    bool ok = false;
    uint32_t backgroundColor = 0;
    uint32_t frameRate = 0;
    KVRect frameRect;
    uint16_t version = 0;
};

KVRef<KVRenderDictionary> NewMovieDictionary(KVRenderSpriteDef** root = nullptr);
LoadedMovie LoadMovie(const Bytes& bytes);
// Writes the dictionary as a movie through the filter into bytes.
Bytes WriteMovie(KVRenderDictionary* dictionary, bool compress, uint32_t background = 0xFFFFFFFF,
                 const KVRect& frameRect = KVRect(0, 0, 11000, 8000));

// A text outline of what a movie holds: every character (id and kind) and every frame of every
// timeline (label and tag codes), so two loads can be compared.
std::string DescribeMovie(const LoadedMovie& movie);
std::string DescribeTimeline(const KVRenderSpriteDef& sprite);
// The characters of a movie (id:kind), and those of them that the last write emitted (the writer
// marks what it writes): what a second load of the written movie must hold.
std::string DescribeCharacters(const LoadedMovie& movie);
std::string DescribeWrittenCharacters(const LoadedMovie& movie);

// Counts the object from the start, so that the owner's reference is the one that deletes it.
template <class T>
T* Counted(T* object)
{
    object->EnableUndo();
    return object;
}

} // namespace kvtest
