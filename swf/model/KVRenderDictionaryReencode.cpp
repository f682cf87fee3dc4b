// The JPEG bitmaps of a dictionary compressed again at one quality.
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"

int KVRenderDictionary::ReencodeBitmaps(int quality)
{
    int changed = 0;
    ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        if (auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(definition); bitmap && bitmap->ReencodeJPEG(quality))
            ++changed;
    });
    return changed;
}
