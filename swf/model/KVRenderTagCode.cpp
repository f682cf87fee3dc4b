// The SWF names of the tag codes, and the registration of a family's tag table.
#include "swf/model/KVRenderTagCode.h"

#include "core/object/KVObject.h"

namespace {

struct TagName {
    uint16_t code;
    const char* name;
};

constexpr TagName kTagNames[] = {
    {kTagEnd, "End"},
    {kTagShowFrame, "ShowFrame"},
    {kTagDefineShape, "DefineShape"},
    {kTagFreeCharacter, "FreeCharacter"},
    {kTagPlaceObject, "PlaceObject"},
    {kTagRemoveObject, "RemoveObject"},
    {kTagDefineBits, "DefineBits"},
    {kTagDefineButton, "DefineButton"},
    {kTagJPEGTables, "JPEGTables"},
    {kTagSetBackgroundColor, "SetBackgroundColor"},
    {kTagDefineFont, "DefineFont"},
    {kTagDefineText, "DefineText"},
    {kTagDoAction, "DoAction"},
    {kTagDefineFontInfo, "DefineFontInfo"},
    {kTagDefineSound, "DefineSound"},
    {kTagStartSound, "StartSound"},
    {kTagDefineButtonSound, "DefineButtonSound"},
    {kTagSoundStreamHead, "SoundStreamHead"},
    {kTagSoundStreamBlock, "SoundStreamBlock"},
    {kTagDefineBitsLossless, "DefineBitsLossless"},
    {kTagDefineBitsJPEG2, "DefineBitsJPEG2"},
    {kTagDefineShape2, "DefineShape2"},
    {kTagDefineButtonCxform, "DefineButtonCxform"},
    {kTagPlaceObject2, "PlaceObject2"},
    {kTagRemoveObject2, "RemoveObject2"},
    {kTagDefineShape3, "DefineShape3"},
    {kTagDefineText2, "DefineText2"},
    {kTagDefineButton2, "DefineButton2"},
    {kTagDefineBitsJPEG3, "DefineBitsJPEG3"},
    {kTagDefineBitsLossless2, "DefineBitsLossless2"},
    {kTagDefineEditText, "DefineEditText"},
    {kTagDefineSprite, "DefineSprite"},
    {kTagNameCharacter, "NameCharacter"},
    {kTagFrameLabel, "FrameLabel"},
    {kTagSoundStreamHead2, "SoundStreamHead2"},
    {kTagDefineMorphShape, "DefineMorphShape"},
    {kTagDefineFont2, "DefineFont2"},
    {kTagExportAssets, "ExportAssets"},
    {kTagDoInitAction, "DoInitAction"},
    {kTagDefineVideoStream, "DefineVideoStream"},
    {kTagVideoFrame, "VideoFrame"},
    {kTagDefineFontInfo2, "DefineFontInfo2"},
    {kTagPlaceObject3, "PlaceObject3"},
    {kTagDefineFontAlignZones, "DefineFontAlignZones"},
    {kTagCSMTextSettings, "CSMTextSettings"},
    {kTagDefineFont3, "DefineFont3"},
    {kTagDefineShape4, "DefineShape4"},
    {kTagDefineMorphShape2, "DefineMorphShape2"},
    {kTagEmbeddedSWF, "EmbeddedMovie"},
};

} // namespace

void RegisterTagTable(std::span<const KVRenderTagEntry> table)
{
    for (const KVRenderTagEntry& entry : table) {
        if (entry.runtimeClass)
            RegisterRuntimeClassId(entry.runtimeClass, entry.code);
    }
}

const char* GetTagName(uint32_t code)
{
    for (const TagName& tag : kTagNames) {
        if (tag.code == code)
            return tag.name;
    }
    return nullptr;
}
