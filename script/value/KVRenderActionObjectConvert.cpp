// Script values: conversions of a value's own tag to boolean, number, integer and text.
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionObject.h"

bool KVRenderActionObject::AsBoolean(int version) const
{
    switch (m_type) {
    case kActionUndefined:
    case kActionNull:
        return false;
    case kActionString:
        // Before version 7 a text is true when it reads as a non-zero number.
        if (version < 7) {
            double number = ParseActionNumber(m_string, version);
            return number != 0 && !IsActionNaN(number);
        }
        return !m_string.IsEmpty();
    case kActionBoolean:
        return m_payload.boolean;
    case kActionByte:
    case kActionShort:
    case kActionInteger:
    case kActionInt64:
        return GetIntegerPayload() != 0;
    case kActionNumber:
        return m_payload.number != 0 && !IsActionNaN(m_payload.number);
    case kActionNativeFunction:
        return m_payload.native != nullptr;
    case kActionReference:
        return m_payload.target != nullptr;
    case kActionScriptProperty:
    case kActionNativeProperty:
        return false;
    default:
        return true; // objects
    }
}

double KVRenderActionObject::AsNumber(int version) const
{
    switch (m_type) {
    case kActionUndefined:
    case kActionNull:
        return version >= 7 ? kActionNaN : 0.0;
    case kActionString:
        return ParseActionNumber(m_string, version);
    case kActionBoolean:
        return m_payload.boolean ? 1.0 : 0.0;
    case kActionByte:
    case kActionShort:
    case kActionInteger:
    case kActionInt64:
        return static_cast<double>(GetIntegerPayload());
    case kActionNumber:
        return m_payload.number;
    case kActionScriptProperty:
    case kActionNativeProperty:
        return 0.0;
    default:
        return kActionNaN; // objects
    }
}

int32_t KVRenderActionObject::AsInteger(int version) const
{
    switch (m_type) {
    case kActionByte:
    case kActionShort:
    case kActionInteger:
    case kActionInt64:
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(GetIntegerPayload())));
    case kActionBoolean:
        return m_payload.boolean ? 1 : 0;
    case kActionNumber:
    case kActionString:
        return TruncateToInt32(AsNumber(version));
    default:
        return 0;
    }
}

KVString KVRenderActionObject::FormatString(int version, int radix) const
{
    switch (m_type) {
    case kActionUndefined:
        return version >= 7 ? KVString(u"undefined") : KVString();
    case kActionNull:
        return KVString(u"null");
    case kActionString:
        return m_string;
    case kActionBoolean:
        // Version 4 writes booleans as the digits it once pushed for them.
        if (version < 5)
            return KVString(m_payload.boolean ? u"1" : u"0");
        return KVString(m_payload.boolean ? u"true" : u"false");
    case kActionByte:
    case kActionShort:
    case kActionInteger:
        return FormatActionInteger(GetIntegerPayload(), radix, false);
    case kActionInt64:
        return FormatActionInteger(GetIntegerPayload(), radix, true);
    case kActionNumber:
        return FormatActionNumber(m_payload.number);
    case kActionFunction:
    case kActionNativeFunction:
        return KVString(u"[type Function]");
    case kActionMovieClip:
        return KVString(u"[type MovieClip]");
    default:
        return KVString(u"[object Object]");
    }
}

bool KVRenderActionObject::ToBoolean(int version) const
{
    if (m_type == kActionReference)
        return m_payload.target ? Dereference()->ToBoolean(version) : false;
    return AsBoolean(version);
}

double KVRenderActionObject::ToNumber(int version) const
{
    if (m_type == kActionReference)
        return m_payload.target ? Dereference()->ToNumber(version) : kActionNaN;
    return AsNumber(version);
}

KVString KVRenderActionObject::ToString(int version) const
{
    if (m_type == kActionReference)
        return m_payload.target ? Dereference()->ToString(version) : KVString();
    return FormatString(version, 10);
}

const char16_t* KVRenderActionObject::GetTypeName() const
{
    switch (m_type) {
    case kActionUndefined:
        return u"undefined";
    case kActionNull:
        return u"null";
    case kActionString:
        return u"string";
    case kActionBoolean:
        return u"boolean";
    case kActionByte:
    case kActionShort:
    case kActionInteger:
    case kActionInt64:
    case kActionNumber:
        return u"number";
    case kActionFunction:
    case kActionNativeFunction:
        return u"function";
    case kActionMovieClip:
        return u"movieclip";
    case kActionReference:
        return m_payload.target ? Dereference()->GetTypeName() : u"undefined";
    default:
        return u"object";
    }
}
