// Registration of the clipboard formats.
#include "app/KVAppClipboardFormats.h"

KVAppClipboardFormatIds RegisterClipboardFormats(kvp::ClipboardFormats& formats)
{
    KVAppClipboardFormatIds ids;
    uint16_t* slots[] = {&ids.themeAsset,          &ids.themeAssetArray, &ids.mediaOrder,
                         &ids.presentationSection, &ids.presentationLayout, &ids.textFieldBlock,
                         &ids.elementLifetime};
    for (size_t i = 0; i < kClipboardFormatNames.size(); ++i)
        *slots[i] = formats.Register(kClipboardFormatNames[i]);
    return ids;
}
