// Registration of the presentation model's stored classes.
#include "presentation/RegisterPresentationClasses.h"

#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionSoundData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentation.h"
#include "swf/RegisterEngineClasses.h"

void RegisterModelClasses()
{
    RegisterEngineClasses();
    RegisterPresentationClasses();
    RegisterAssetClasses();
}

void RegisterPresentationClasses()
{
    for (const KVRuntimeClass* runtimeClass :
         {KV_RUNTIME_CLASS(KVPresentation), KV_RUNTIME_CLASS(KVPresentationSection),
          KV_RUNTIME_CLASS(KVPresentationPoint), KV_RUNTIME_CLASS(KVPresentationPointAction),
          KV_RUNTIME_CLASS(KVPresentationAspect), KV_RUNTIME_CLASS(KVPresentationLayout),
          KV_RUNTIME_CLASS(KVPresentationLayoutContext), KV_RUNTIME_CLASS(KVPresentationPlaybackPoint),
          KV_RUNTIME_CLASS(KVPresentationProperty), KV_RUNTIME_CLASS(KVActionData),
          KV_RUNTIME_CLASS(KVActionGeneralData), KV_RUNTIME_CLASS(KVActionSoundData),
          KV_RUNTIME_CLASS(KVActionTextFieldData), KV_RUNTIME_CLASS(KVActionTransformData)})
        RegisterRuntimeClass(runtimeClass);
}
