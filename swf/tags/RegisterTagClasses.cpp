// The tag classes of this area, one row per SWF code they read and write.
#include "swf/RegisterEngineClasses.h"
#include "swf/model/KVRenderTagCode.h"
#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderButtonSoundDef.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderFontSideTags.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"
#include "swf/tags/KVRenderSoundStreamHead.h"
#include "swf/tags/KVRenderTextDef.h"
#include "swf/tags/KVRenderTextFieldDef.h"
#include "swf/tags/KVRenderVideoFrame.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

namespace {

constexpr KVRenderTagEntry kTagTable[] = {
    {kTagPlaceObject, "PlaceObject", KV_RUNTIME_CLASS(KVRenderPlaceObject)},
    {kTagPlaceObject2, "PlaceObject2", KV_RUNTIME_CLASS(KVRenderPlaceObject)},
    {kTagPlaceObject3, "PlaceObject3", KV_RUNTIME_CLASS(KVRenderPlaceObject)},
    {kTagDefineButton, "DefineButton", KV_RUNTIME_CLASS(KVRenderButtonDef)},
    {kTagDefineButton2, "DefineButton2", KV_RUNTIME_CLASS(KVRenderButtonDef)},
    {kTagDefineButtonSound, "DefineButtonSound", KV_RUNTIME_CLASS(KVRenderButtonSoundDef)},
    {kTagDefineSound, "DefineSound", KV_RUNTIME_CLASS(KVRenderSoundDef)},
    {kTagSoundStreamHead, "SoundStreamHead", KV_RUNTIME_CLASS(KVRenderSoundStreamHead)},
    {kTagSoundStreamHead2, "SoundStreamHead2", KV_RUNTIME_CLASS(KVRenderSoundStreamHead)},
    {kTagSoundStreamBlock, "SoundStreamBlock", KV_RUNTIME_CLASS(KVRenderSoundStreamBlock)},
    {kTagDefineVideoStream, "DefineVideoStream", KV_RUNTIME_CLASS(KVRenderVideoStreamDef)},
    {kTagVideoFrame, "VideoFrame", KV_RUNTIME_CLASS(KVRenderVideoFrame)},
    {kTagDefineFont, "DefineFont", KV_RUNTIME_CLASS(KVRenderFontDef)},
    {kTagDefineFont2, "DefineFont2", KV_RUNTIME_CLASS(KVRenderFontDef)},
    {kTagDefineFont3, "DefineFont3", KV_RUNTIME_CLASS(KVRenderFontDef)},
    {kTagDefineText, "DefineText", KV_RUNTIME_CLASS(KVRenderTextDef)},
    {kTagDefineText2, "DefineText2", KV_RUNTIME_CLASS(KVRenderTextDef)},
    {kTagDefineFontInfo, "DefineFontInfo", KV_RUNTIME_CLASS(KVRenderFontInfoDef)},
    {kTagDefineFontInfo2, "DefineFontInfo2", KV_RUNTIME_CLASS(KVRenderFontInfoDef)},
    {kTagDefineFontAlignZones, "DefineFontAlignZones", KV_RUNTIME_CLASS(KVRenderFontAlignZonesDef)},
    {kTagCSMTextSettings, "CSMTextSettings", KV_RUNTIME_CLASS(KVRenderTextCSMSettings)},
    {kTagDefineEditText, "DefineEditText", KV_RUNTIME_CLASS(KVRenderTextFieldDef)},
    {kTagDoAction, "DoAction", KV_RUNTIME_CLASS(KVRenderDoAction)},
};

} // namespace

void RegisterTagClasses()
{
    RegisterTagTable(kTagTable);
}
