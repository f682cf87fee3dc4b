// Number and Boolean objects: the values that new Number(...) and new Boolean(...) make.
#pragma once

#include "script/value/KVRenderActionObject.h"

class KVRenderActionNumber : public KVRenderActionObject {
public:
    KVRenderActionNumber() { SetNumber(0); }
    bool ToBoolean(int version) const override { return true; }
    double ToNumber(int version) const override { return AsNumber(version); }
    KVString ToString(int version) const override { return FormatString(version, 10); }
    const char16_t* GetTypeName() const override { return u"object"; }
};

class KVRenderActionBoolean : public KVRenderActionObject {
public:
    KVRenderActionBoolean() { SetBoolean(false); }
    // An object is true, whatever it holds.
    bool ToBoolean(int version) const override { return true; }
    double ToNumber(int version) const override { return GetBooleanPayload() ? 1 : 0; }
    KVString ToString(int version) const override { return KVString(GetBooleanPayload() ? u"true" : u"false"); }
    const char16_t* GetTypeName() const override { return u"object"; }
};
