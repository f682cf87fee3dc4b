// Stored classes of this area, entered in the class registry.
#include "swf/RegisterEngineClasses.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/bitmap/KVRenderJPEGTableDef.h"
#include "swf/model/KVRenderTagCode.h"

namespace {

constexpr KVRenderTagEntry kBitmapTags[] = {
    {kTagDefineBits, "DefineBits", &KVRenderBitmapDef::kRuntimeClass},
    {kTagJPEGTables, "JPEGTables", &KVRenderJPEGTableDef::kRuntimeClass},
    {kTagDefineBitsLossless, "DefineBitsLossless", &KVRenderBitmapDef::kRuntimeClass},
    {kTagDefineBitsJPEG2, "DefineBitsJPEG2", &KVRenderBitmapDef::kRuntimeClass},
    {kTagDefineBitsJPEG3, "DefineBitsJPEG3", &KVRenderBitmapDef::kRuntimeClass},
    {kTagDefineBitsLossless2, "DefineBitsLossless2", &KVRenderBitmapDef::kRuntimeClass},
};

} // namespace

void RegisterBitmapClasses()
{
    RegisterTagTable(kBitmapTags);
}
