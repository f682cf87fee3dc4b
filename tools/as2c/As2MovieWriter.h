// Puts compiled scripts into the movie model: class sprites with their init actions, the frame-1
// script, and the whole movie written by the SWF writer.
#pragma once

#include "core/undo/KVRef.h"
#include "tools/as2c/As2Compiler.h"

#include <cstdint>
#include <string>
#include <vector>

class KVRenderDictionary;
class KVRenderSpriteDef;

namespace kvtools {

struct As2MovieOptions {
    int swfVersion = 8;
    int frames = 1;
    int width = 550;   // pixels
    int height = 400;
    double fps = 24;
    uint32_t background = 0xFFFFFF; // 0xRRGGBB
};

// Enters each class as a one-frame sprite exported as "__Packages.<full name>" under the next free
// ids of the dictionary, carrying its init action, and appends the init actions in the given order
// to frame `frame` of the timeline. A class the dictionary already exports under that name is
// passed over, so groups of classes that share a base can be added one after another. False with
// a message when the frame does not exist or the dictionary has no id left; the classes entered
// before that stay.
bool As2AddClassSprites(KVRenderDictionary& dictionary, KVRenderSpriteDef& timeline, int32_t frame,
                        const std::vector<As2ClassBlock>& classes, std::string& error);

// A dictionary whose root timeline has `frames` frames; the first holds the classes' init actions
// and then the script's DoAction. Frame rate and size as the options give them. Null with a message
// on failure. The caller checks the options' ranges.
KVRef<KVRenderDictionary> As2BuildMovie(const As2CompiledScript& script, const As2MovieOptions& options,
                                        std::string& error);

// That movie as an uncompressed ("FWS") file of the options' SWF version, written by the SWF writer.
bool As2WriteMovie(const As2CompiledScript& script, const As2MovieOptions& options, std::vector<uint8_t>& out,
                   std::string& error);

} // namespace kvtools
