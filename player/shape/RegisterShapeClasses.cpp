// Stored classes of this area, entered in the class registry.
#include "player/shape/KVPointArray.h"
#include "player/shape/KVRenderMorphDef.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/RegisterEngineClasses.h"
#include "swf/model/KVRenderTagCode.h"

namespace {

constexpr KVRenderTagEntry kShapeTags[] = {
    {kTagDefineShape, "DefineShape", &KVRenderShapeDef::kRuntimeClass},
    {kTagDefineShape2, "DefineShape2", &KVRenderShapeDef::kRuntimeClass},
    {kTagDefineShape3, "DefineShape3", &KVRenderShapeDef::kRuntimeClass},
    {kTagDefineShape4, "DefineShape4", &KVRenderShapeDef::kRuntimeClass},
    {kTagDefineMorphShape, "DefineMorphShape", &KVRenderMorphDef::kRuntimeClass},
    {kTagDefineMorphShape2, "DefineMorphShape2", &KVRenderMorphDef::kRuntimeClass},
};

} // namespace

void RegisterShapeClasses()
{
    RegisterTagTable(kShapeTags);
    RegisterRuntimeClass(&KVPointArray::kRuntimeClass);
}
