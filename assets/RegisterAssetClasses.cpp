// Registration of the theme asset model's stored classes.
#include "presentation/RegisterPresentationClasses.h"

#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetContentContainer.h"
#include "assets/kinds/KVOAssetFont.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/kinds/KVOAssetMovieClip.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/kinds/KVOAssetVideo.h"
#include "assets/library/KVOAssetCommonMedia.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPoint.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/product/KVOPresentationSection.h"
#include "assets/sources/KVOAssetSourceBlob.h"
#include "assets/sources/KVOAssetSourceImage.h"
#include "assets/sources/KVOAssetSourceSWF.h"
#include "assets/sources/KVOAssetSourceSound.h"
#include "assets/sources/KVOAssetSourceVideo.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"

void RegisterAssetClasses()
{
    // The class ids are part of the theme-file and document formats.
    static constexpr const KVRuntimeClass* kClasses[] = {
        KV_RUNTIME_CLASS(KVOAsset),
        KV_RUNTIME_CLASS(KVOAssetBase),
        KV_RUNTIME_CLASS(KVOAssetCommonMedia),
        KV_RUNTIME_CLASS(KVOAssetContentContainer),
        KV_RUNTIME_CLASS(KVOAssetDesignElement),
        KV_RUNTIME_CLASS(KVOAssetFont),
        KV_RUNTIME_CLASS(KVOAssetImage),
        KV_RUNTIME_CLASS(KVOAssetMovieClip),
        KV_RUNTIME_CLASS(KVOAssetPresentation),
        KV_RUNTIME_CLASS(KVOAssetSequenceAction),
        KV_RUNTIME_CLASS(KVOAssetSound),
        KV_RUNTIME_CLASS(KVOAssetSource),
        KV_RUNTIME_CLASS(KVOAssetSourceBlob),
        KV_RUNTIME_CLASS(KVOAssetSourceImage),
        KV_RUNTIME_CLASS(KVOAssetSourceSound),
        KV_RUNTIME_CLASS(KVOAssetSourceSWF),
        KV_RUNTIME_CLASS(KVOAssetSourceVideo),
        KV_RUNTIME_CLASS(KVOAssetTheme),
        KV_RUNTIME_CLASS(KVOAssetVideo),
        KV_RUNTIME_CLASS(KVOPresentation),
        KV_RUNTIME_CLASS(KVOPresentationPoint),
        KV_RUNTIME_CLASS(KVOPresentationPointAction),
        KV_RUNTIME_CLASS(KVOPresentationSection),
    };
    for (const KVRuntimeClass* runtimeClass : kClasses)
        RegisterRuntimeClass(runtimeClass);
}
