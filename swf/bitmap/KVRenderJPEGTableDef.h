// The JPEGTables record of a movie, kept as read; the dictionary holds one.
#pragma once

#include "swf/model/KVRenderDefinition.h"

class KVRenderJPEGTableDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderJPEGTableDef)
public:
    KVRenderJPEGTableDef() { SetKind(kTagJPEGTables); }

    // The bytes as they are, without a character id, in both formats.
    void Serialize(KVArchive& ar) override;
    KVRenderDefinition* Clone() const override;
};
