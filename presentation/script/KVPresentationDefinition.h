// The assembler of generated script blocks: constant pool, Push records, registers, functions and branches.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/string/KVString.h"

class KVArchive;
class KVMemoryFile;
class KVPresentation;

// One value of a Push record, by its SWF type code.
struct KVPushValue {
    enum Kind : uint8_t {
        kString = 0,
        kFloat = 1,
        kNull = 2,
        kUndefined = 3,
        kRegister = 4,
        kBoolean = 5,
        kDouble = 6,
        kInteger = 7,
        kConstant8 = 8,
        kConstant16 = 9,
    };

    Kind kind = kUndefined;
    uint32_t word = 0;      // register, boolean, integer
    float single = 0;       // float
    double number = 0;      // double
    KVString text;          // constant (kinds 8 and 9)
    std::string bytes;      // kind 0, written as it stands and zero-terminated

    static KVPushValue Make(Kind kind, uint32_t word = 0)
    {
        KVPushValue v;
        v.kind = kind;
        v.word = word;
        return v;
    }
    static KVPushValue Null() { return Make(kNull); }
    static KVPushValue Undefined() { return Make(kUndefined); }
    static KVPushValue Register(uint8_t index) { return Make(kRegister, index); }
    static KVPushValue Boolean(bool value) { return Make(kBoolean, value ? 1u : 0u); }
    static KVPushValue Integer(int32_t value) { return Make(kInteger, static_cast<uint32_t>(value)); }
    static KVPushValue Double(double value)
    {
        KVPushValue v = Make(kDouble);
        v.number = value;
        return v;
    }
    static KVPushValue Float(float value)
    {
        KVPushValue v = Make(kFloat);
        v.single = value;
        return v;
    }
    // A text pushed through the constant pool.
    static KVPushValue Constant(const KVString& value)
    {
        KVPushValue v = Make(kConstant8);
        v.text = value;
        return v;
    }
    static KVPushValue String(std::string value)
    {
        KVPushValue v = Make(kString);
        v.bytes = std::move(value);
        return v;
    }
};

class KVPresentationDefinition {
public:
    // Action codes the generators write.
    static constexpr uint8_t kActionEnd = 0x00;
    static constexpr uint8_t kActionNot = 0x12;
    static constexpr uint8_t kActionPop = 0x17;
    static constexpr uint8_t kActionGetVariable = 0x1C;
    static constexpr uint8_t kActionTrace = 0x26;
    static constexpr uint8_t kActionCallFunction = 0x3D;
    static constexpr uint8_t kActionReturn = 0x3E;
    static constexpr uint8_t kActionNewObject = 0x40;
    static constexpr uint8_t kActionGetMember = 0x4E;
    static constexpr uint8_t kActionSetMember = 0x4F;
    static constexpr uint8_t kActionCallMethod = 0x52;
    static constexpr uint8_t kActionExtends = 0x69;
    static constexpr uint8_t kActionStoreRegister = 0x87;
    static constexpr uint8_t kActionConstantPool = 0x88;
    static constexpr uint8_t kActionDefineFunction2 = 0x8E;
    static constexpr uint8_t kActionPush = 0x96;
    static constexpr uint8_t kActionIf = 0x9D;

    KVPresentationDefinition();
    KVPresentationDefinition(const KVPresentationDefinition&) = delete;
    KVPresentationDefinition& operator=(const KVPresentationDefinition&) = delete;
    virtual ~KVPresentationDefinition();

    // Writes into a caller's archive (store and SWF mode).
    bool Attach(KVArchive* archive, KVPresentation* presentation);
    KVArchive* GetArchive() const { return m_archive; }
    KVPresentation* GetPresentation() const { return m_presentation; }

    // One block into memory: BeginBlock, collect the constants, WriteConstantPool, write the
    // actions, EndBlock. EndBlock writes the End action and hands out the bytes; it refuses
    // (false, error set) a block with a field that overflowed or a text missing from the pool.
    void BeginBlock(KVPresentation* presentation);
    bool EndBlock(std::vector<uint8_t>& bytes, KVString* error = nullptr);

    // Constant pool: indices in insertion order, without gaps.
    uint32_t AddConstant(const KVString& text);
    bool FindConstant(const KVString& text, uint32_t& index) const;
    int GetConstantCount() const { return static_cast<int>(m_constants.size()); }
    // The ConstantPool record; texts in UTF-8, as SWF 6 and later read script strings.
    void WriteConstantPool();

    // DefineFunction2 without name or parameters; EndFunction patches the code size.
    void BeginFunction(uint8_t registerCount, uint16_t flags);
    void EndFunction();

    // Push records may span several calls: the first opens, the last closes.
    void PushValues(bool begin, bool end, std::initializer_list<KVPushValue> values);
    void PushValues(bool begin, bool end, std::span<const KVPushValue> values);
    void PushConstant(const KVString& text, bool begin = true, bool end = true);
    // register[name] = value: Push [register, name, value], SetMember.
    void SetRegisterMember(uint8_t registerIndex, const KVString& name, const KVPushValue& value);
    void StoreRegister(uint8_t registerIndex, bool pop);
    // Push [null or undefined], StoreRegister, Pop.
    void ClearRegister(uint8_t registerIndex, KVPushValue::Kind kind);
    // A single-byte action.
    void WriteAction(uint8_t code);

    // If: the branch skips to EndIf when the popped condition is true.
    void BeginIf();
    void EndIf();

    // Set when a 16-bit size or offset did not fit, or a pushed text was not collected.
    bool HasError() const { return !m_error.IsEmpty(); }
    const KVString& GetError() const { return m_error; }

private:
    void WriteValue(const KVPushValue& value);
    void Fail(const char16_t* message);
    // Patches a 16-bit field at `at` with the bytes written after it, when they fit in `limit`.
    void PatchSize(uint64_t at, uint64_t limit, const char16_t* message);

    KVArchive* m_archive = nullptr;
    KVPresentation* m_presentation = nullptr;
    std::unordered_map<std::u16string, uint32_t> m_pool;
    std::vector<KVString> m_constants;
    std::vector<uint64_t> m_functions;  // positions of open code-size fields
    std::vector<uint64_t> m_branches;   // positions of open If offsets
    KVString m_error;

    std::unique_ptr<KVMemoryFile> m_blockFile;
    std::unique_ptr<KVArchive> m_blockArchive;
};
