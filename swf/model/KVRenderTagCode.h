// SWF tag codes, their names, and the shape of the per-family tag tables.
#pragma once

#include <cstdint>
#include <span>

struct KVRuntimeClass;

// Tag codes are also the class ids of the tag classes. Codes 1023 and above are the own format's.
enum KVRenderTagCode : uint16_t {
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagDefineShape = 2,
    kTagFreeCharacter = 3,
    kTagPlaceObject = 4,
    kTagRemoveObject = 5,
    kTagDefineBits = 6,
    kTagDefineButton = 7,
    kTagJPEGTables = 8,
    kTagSetBackgroundColor = 9,
    kTagDefineFont = 10,
    kTagDefineText = 11,
    kTagDoAction = 12,
    kTagDefineFontInfo = 13,
    kTagDefineSound = 14,
    kTagStartSound = 15,
    kTagDefineButtonSound = 17,
    kTagSoundStreamHead = 18,
    kTagSoundStreamBlock = 19,
    kTagDefineBitsLossless = 20,
    kTagDefineBitsJPEG2 = 21,
    kTagDefineShape2 = 22,
    kTagDefineButtonCxform = 23,
    kTagPlaceObject2 = 26,
    kTagRemoveObject2 = 28,
    kTagDefineShape3 = 32,
    kTagDefineText2 = 33,
    kTagDefineButton2 = 34,
    kTagDefineBitsJPEG3 = 35,
    kTagDefineBitsLossless2 = 36,
    kTagDefineEditText = 37,
    kTagDefineSprite = 39,
    kTagNameCharacter = 40,
    kTagFrameLabel = 43,
    kTagSoundStreamHead2 = 45,
    kTagDefineMorphShape = 46,
    kTagDefineFont2 = 48,
    kTagExportAssets = 56,
    kTagDoInitAction = 59,
    kTagDefineVideoStream = 60,
    kTagVideoFrame = 61,
    kTagDefineFontInfo2 = 62,
    kTagScriptLimits = 65,
    kTagPlaceObject3 = 70,
    kTagDefineFontAlignZones = 73,
    kTagCSMTextSettings = 74,
    kTagDefineFont3 = 75,
    kTagDefineShape4 = 83,
    kTagDefineMorphShape2 = 84,
    kTagEmbeddedSWF = 1023,       // own: a whole movie kept as bytes
    kTagPointArray = 1024,        // own-format ids from here on, never SWF records
    kTagDictionary = 1025,
    kTagSpriteFrameRate = 1026,
    kTagSpriteWriterOptions = 1027,
    kTagNone = 65535,             // kind or code word not set yet
};

// Schema word of every tag class: versionable, version 1; the short form also uses the 6-bit
// record header.
inline constexpr uint32_t kKVTagSchema = 0x80000001;
inline constexpr uint32_t kKVTagSchemaShortHeader = 0xC0000001;

// One row of a tag family's table: the code, the SWF name, and the class that reads and writes
// it through its Serialize (null for records the timeline reader handles itself).
struct KVRenderTagEntry {
    uint16_t code;
    const char* name;
    const KVRuntimeClass* runtimeClass;
};

// Enters every row that has a class in the class registry under its code.
void RegisterTagTable(std::span<const KVRenderTagEntry> table);

// The SWF name of a code, or null for a code the model does not know.
const char* GetTagName(uint32_t code);
