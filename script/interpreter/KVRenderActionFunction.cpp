// Script functions: reading the definition record and letting go of what they hold.
#include "script/interpreter/KVRenderActionFunction.h"

#include "script/interpreter/KVActionReader.h"
#include "script/interpreter/KVActionText.h"

KVRenderActionFunction::KVRenderActionFunction()
{
    SetType(kActionFunction);
}

bool KVRenderActionFunction::Define(const KVActionCodePtr& code, uint32_t payloadStart, uint32_t payloadLength,
                                    bool isFunction2)
{
    m_code = code;
    m_isFunction2 = isFunction2;
    KVActionReader reader(code->GetBytes() + payloadStart, payloadLength);
    m_name = DecodeActionText(reader.ReadString(), code->GetSWFVersion());
    uint16_t count = reader.ReadU16();
    if (isFunction2) {
        m_registerCount = reader.ReadU8();
        m_flags2 = reader.ReadU16();
    }
    for (uint16_t i = 0; i < count && !reader.IsFailed(); ++i) {
        Parameter parameter;
        if (isFunction2)
            parameter.registerNumber = reader.ReadU8();
        parameter.name = DecodeActionText(reader.ReadString(), code->GetSWFVersion());
        m_parameters.push_back(std::move(parameter));
    }
    uint16_t codeSize = reader.ReadU16();
    if (reader.IsFailed())
        return false;
    m_bodyStart = payloadStart + payloadLength;
    uint64_t end = uint64_t{m_bodyStart} + codeSize;
    // A body that runs past the block is cut at its end.
    m_bodyEnd = static_cast<uint32_t>(std::min<uint64_t>(end, code->GetLength()));
    return true;
}

void KVRenderActionFunction::Clear()
{
    KVRenderActionObject::Clear();
    m_scope = nullptr;
    m_baseClip = nullptr;
}

void KVRenderActionFunction::CollectHeldObjects(std::vector<KVDynamicObject*>& out) const
{
    KVRenderActionObject::CollectHeldObjects(out);
    if (m_scope)
        out.push_back(m_scope.get());
    if (m_baseClip)
        out.push_back(m_baseClip.get());
}
