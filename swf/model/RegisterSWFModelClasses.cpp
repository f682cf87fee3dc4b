// Stored classes of the movie model, entered in the class registry under each code they read.
#include <array>

#include "swf/RegisterEngineClasses.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderRemoveObject.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/model/KVRenderStartSound.h"
#include "swf/model/KVRenderTagCode.h"

namespace {

const std::array<KVRenderTagEntry, 7> kModelTags = {{
    {kTagRemoveObject, "RemoveObject", KV_RUNTIME_CLASS(KVRenderRemoveObject)},
    {kTagRemoveObject2, "RemoveObject2", KV_RUNTIME_CLASS(KVRenderRemoveObject)},
    {kTagStartSound, "StartSound", KV_RUNTIME_CLASS(KVRenderStartSound)},
    {kTagDefineSprite, "DefineSprite", KV_RUNTIME_CLASS(KVRenderSpriteDef)},
    {kTagDoInitAction, "DoInitAction", KV_RUNTIME_CLASS(KVRenderDoInitAction)},
    {kTagEmbeddedSWF, "EmbeddedMovie", KV_RUNTIME_CLASS(KVRenderSWFDef)},
    {kTagDictionary, "Dictionary", KV_RUNTIME_CLASS(KVRenderDictionary)},
}};

} // namespace

void RegisterSWFModelClasses()
{
    RegisterTagTable(kModelTags);
}
