// The stored classes of formatted text, entered in the class registry.
#include "script/text/RegisterTextFormatClasses.h"

#include "script/text/KVRenderActionTextFormatBlock.h"

void RegisterTextFormatClasses()
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVRenderActionTextFormatBlock));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVRenderActionTextFormatBlockList));
}
