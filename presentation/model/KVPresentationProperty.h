// One of a presentation's fifty text records: a key, a caption and a value.
#pragma once

#include "core/object/KVObject.h"
#include "core/string/KVString.h"

class KVPresentationProperty : public KVObject {
    KV_DECLARE_SERIAL(KVPresentationProperty)
public:
    static constexpr int kCount = 50;

    void Copy(const KVPresentationProperty& other);
    void Serialize(KVArchive& ar) override;

    int32_t m_id = -1;
    KVString m_value;
    KVString m_caption;
    KVString m_key;
};
