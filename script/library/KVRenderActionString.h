// The String object: a counted string value (tag 2) that converts like an object.
#pragma once

#include "script/value/KVRenderActionObject.h"


class KVRenderActionString : public KVRenderActionObject {
public:
    KVRenderActionString() { SetString(KVString()); }

    bool ToBoolean(int version) const override { return true; }
    double ToNumber(int version) const override { return kActionNaN; }
    KVString ToString(int version) const override { return GetStringPayload(); }
    const char16_t* GetTypeName() const override { return u"object"; }
};

