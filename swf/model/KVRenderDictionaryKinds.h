// The kinds of definitions the dictionary tells apart by the tag code they are written under.
#pragma once

#include "swf/model/KVRenderDefinition.h"

inline bool IsFontKind(const KVRenderDefinition* definition)
{
    uint32_t kind = definition->GetClassID();
    return kind == kTagDefineFont || kind == kTagDefineFont2 || kind == kTagDefineFont3;
}

inline bool IsSoundKind(const KVRenderDefinition* definition)
{
    return definition->GetClassID() == kTagDefineSound;
}

inline bool IsBitmapKind(const KVRenderDefinition* definition)
{
    uint32_t kind = definition->GetClassID();
    return kind == kTagDefineBits || kind == kTagDefineBitsLossless || kind == kTagDefineBitsJPEG2 ||
           kind == kTagDefineBitsJPEG3 || kind == kTagDefineBitsLossless2;
}

inline bool IsVideoStreamKind(const KVRenderDefinition* definition)
{
    return definition->GetClassID() == kTagDefineVideoStream;
}
