// A script function: its record inside a shared action block and the scope it was defined in.
#pragma once

#include <cstdint>
#include <vector>

#include "script/interpreter/KVActionCode.h"
#include "script/interpreter/KVVariableScope.h"
#include "script/value/KVRenderActionObject.h"

class KVRenderActionFunction : public KVRenderActionObject {
public:
    // DefineFunction2 flags.
    static constexpr uint16_t kPreloadThis = 0x0001;
    static constexpr uint16_t kSuppressThis = 0x0002;
    static constexpr uint16_t kPreloadArguments = 0x0004;
    static constexpr uint16_t kSuppressArguments = 0x0008;
    static constexpr uint16_t kPreloadSuper = 0x0010;
    static constexpr uint16_t kSuppressSuper = 0x0020;
    static constexpr uint16_t kPreloadRoot = 0x0040;
    static constexpr uint16_t kPreloadParent = 0x0080;
    static constexpr uint16_t kPreloadGlobal = 0x0100;

    struct Parameter {
        uint8_t registerNumber = 0; // 0: none
        KVString name;
    };

    KVRenderActionFunction();

    // Reads a DefineFunction or DefineFunction2 record (its payload); false when it is broken.
    bool Define(const KVActionCodePtr& code, uint32_t payloadStart, uint32_t payloadLength, bool isFunction2);
    void SetDefiningScope(KVVariableScope* scope) { m_scope = KVScopeRef(scope); }
    void SetConstantPool(std::shared_ptr<const KVActionConstantPool> pool) { m_pool = std::move(pool); }
    void SetBaseClip(KVRenderActionObject* clip) { m_baseClip = KVActionRef(clip); }

    const KVString& GetName() const { return m_name; }
    const KVActionCodePtr& GetCode() const { return m_code; }
    const std::shared_ptr<const KVActionConstantPool>& GetConstantPool() const { return m_pool; }
    KVVariableScope* GetDefiningScope() const { return m_scope.get(); }
    KVRenderActionObject* GetBaseClip() const { return m_baseClip.get(); }
    bool IsFunction2() const { return m_isFunction2; }
    uint16_t GetFlags2() const { return m_flags2; }
    int GetRegisterCount() const { return m_registerCount; }
    const std::vector<Parameter>& GetParameters() const { return m_parameters; }
    uint32_t GetBodyStart() const { return m_bodyStart; }
    uint32_t GetBodyEnd() const { return m_bodyEnd; }
    // The position after the record and its body.
    uint32_t GetDefinitionEnd() const { return m_bodyEnd; }

    void Clear() override;
    void CollectHeldObjects(std::vector<KVDynamicObject*>& out) const override;
    bool ToBoolean(int version) const override { return true; }
    double ToNumber(int version) const override { return kActionNaN; }
    KVString ToString(int version) const override { return KVString(u"[type Function]"); }
    const char16_t* GetTypeName() const override { return u"function"; }

private:
    KVActionCodePtr m_code;
    std::shared_ptr<const KVActionConstantPool> m_pool;
    KVScopeRef m_scope;
    KVActionRef m_baseClip;
    KVString m_name;
    std::vector<Parameter> m_parameters;
    bool m_isFunction2 = false;
    uint16_t m_flags2 = 0;
    int m_registerCount = 0;
    uint32_t m_bodyStart = 0;
    uint32_t m_bodyEnd = 0;
};
