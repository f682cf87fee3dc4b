// The action assembler of the interpreter tests.
#include "tests/engine/script/ActionAssembler.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "script/interpreter/KVActionDispatcher.h"

namespace kvtest {

namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

} // namespace

PushEntry Str(std::string text) { return {PushEntry::kString, std::move(text), 0, 0}; }
PushEntry Num(double value) { return {PushEntry::kDouble, {}, value, 0}; }
PushEntry Int(int32_t value) { return {PushEntry::kInteger, {}, 0, value}; }
PushEntry Bool(bool value) { return {PushEntry::kBoolean, {}, 0, value ? 1 : 0}; }
PushEntry Null() { return {PushEntry::kNull, {}, 0, 0}; }
PushEntry Undef() { return {PushEntry::kUndefined, {}, 0, 0}; }
PushEntry Reg(uint8_t number) { return {PushEntry::kRegister, {}, 0, number}; }
PushEntry Const(uint16_t index) { return {index < 256 ? PushEntry::kConstant8 : PushEntry::kConstant16, {}, 0, index}; }

uint8_t ActionAssembler::CodeOf(std::string_view name)
{
    const KVActionOpcode* opcode = FindActionOpcode(name);
    if (!opcode)
        throw std::invalid_argument("unknown action " + std::string(name));
    return opcode->code;
}

void ActionAssembler::Record(uint8_t code, const std::vector<uint8_t>& payload)
{
    m_bytes.push_back(code);
    if (code >= 0x80) {
        PutU16(m_bytes, static_cast<uint32_t>(payload.size()));
        m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
    }
}

ActionAssembler& ActionAssembler::Op(std::string_view name)
{
    Record(CodeOf(name), {});
    return *this;
}

ActionAssembler& ActionAssembler::Raw(std::string_view name, std::vector<uint8_t> payload)
{
    Record(CodeOf(name), payload);
    return *this;
}

ActionAssembler& ActionAssembler::Push(std::initializer_list<PushEntry> entries)
{
    std::vector<uint8_t> payload;
    for (const PushEntry& entry : entries) {
        payload.push_back(entry.kind);
        switch (entry.kind) {
        case PushEntry::kString:
            PutText(payload, entry.text);
            break;
        case PushEntry::kFloat:
            PutU32(payload, std::bit_cast<uint32_t>(static_cast<float>(entry.number)));
            break;
        case PushEntry::kDouble: {
            uint64_t bits = std::bit_cast<uint64_t>(entry.number);
            PutU32(payload, static_cast<uint32_t>(bits >> 32));
            PutU32(payload, static_cast<uint32_t>(bits));
            break;
        }
        case PushEntry::kInteger:
            PutU32(payload, static_cast<uint32_t>(entry.integer));
            break;
        case PushEntry::kRegister:
        case PushEntry::kBoolean:
        case PushEntry::kConstant8:
            payload.push_back(static_cast<uint8_t>(entry.integer));
            break;
        case PushEntry::kConstant16:
            PutU16(payload, static_cast<uint32_t>(entry.integer));
            break;
        default:
            break;
        }
    }
    Record(CodeOf("Push"), payload);
    return *this;
}

ActionAssembler& ActionAssembler::Branch(std::string_view name, std::string label)
{
    Record(CodeOf(name), {0, 0});
    m_fixups.push_back({m_bytes.size() - 2, m_bytes.size(), std::move(label)});
    return *this;
}

ActionAssembler& ActionAssembler::Label(std::string label)
{
    m_labels.emplace_back(std::move(label), m_bytes.size());
    return *this;
}

ActionAssembler& ActionAssembler::ConstantPool(std::initializer_list<std::string> texts)
{
    std::vector<uint8_t> payload;
    PutU16(payload, static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts)
        PutText(payload, text);
    Record(CodeOf("ConstantPool"), payload);
    return *this;
}

ActionAssembler& ActionAssembler::StoreRegister(uint8_t number)
{
    Record(CodeOf("StoreRegister"), {number});
    return *this;
}

ActionAssembler& ActionAssembler::DefineFunction(std::string name, std::vector<std::string> parameters,
                                                 const ActionAssembler& body)
{
    std::vector<uint8_t> code = body.Body();
    std::vector<uint8_t> payload;
    PutText(payload, name);
    PutU16(payload, static_cast<uint32_t>(parameters.size()));
    for (const std::string& parameter : parameters)
        PutText(payload, parameter);
    PutU16(payload, static_cast<uint32_t>(code.size()));
    Record(CodeOf("DefineFunction"), payload);
    m_bytes.insert(m_bytes.end(), code.begin(), code.end());
    return *this;
}

ActionAssembler& ActionAssembler::DefineFunction2(std::string name, uint8_t registers, uint16_t flags,
                                                  std::vector<std::pair<uint8_t, std::string>> parameters,
                                                  const ActionAssembler& body)
{
    std::vector<uint8_t> code = body.Body();
    std::vector<uint8_t> payload;
    PutText(payload, name);
    PutU16(payload, static_cast<uint32_t>(parameters.size()));
    payload.push_back(registers);
    PutU16(payload, flags);
    for (const auto& [number, parameter] : parameters) {
        payload.push_back(number);
        PutText(payload, parameter);
    }
    PutU16(payload, static_cast<uint32_t>(code.size()));
    Record(CodeOf("DefineFunction2"), payload);
    m_bytes.insert(m_bytes.end(), code.begin(), code.end());
    return *this;
}

ActionAssembler& ActionAssembler::With(const ActionAssembler& body)
{
    std::vector<uint8_t> code = body.Body();
    std::vector<uint8_t> payload;
    PutU16(payload, static_cast<uint32_t>(code.size()));
    Record(CodeOf("With"), payload);
    m_bytes.insert(m_bytes.end(), code.begin(), code.end());
    return *this;
}

ActionAssembler& ActionAssembler::Try(const ActionAssembler& tryBody, const ActionAssembler* catchBody,
                                      const ActionAssembler* finallyBody, std::string catchName, uint8_t catchRegister)
{
    std::vector<uint8_t> tryCode = tryBody.Body();
    std::vector<uint8_t> catchCode = catchBody ? catchBody->Body() : std::vector<uint8_t>{};
    std::vector<uint8_t> finallyCode = finallyBody ? finallyBody->Body() : std::vector<uint8_t>{};
    uint8_t flags = static_cast<uint8_t>((catchBody ? 1 : 0) | (finallyBody ? 2 : 0) | (catchName.empty() ? 4 : 0));
    std::vector<uint8_t> payload{flags};
    PutU16(payload, static_cast<uint32_t>(tryCode.size()));
    PutU16(payload, static_cast<uint32_t>(catchCode.size()));
    PutU16(payload, static_cast<uint32_t>(finallyCode.size()));
    if (catchName.empty())
        payload.push_back(catchRegister);
    else
        PutText(payload, catchName);
    Record(CodeOf("Try"), payload);
    for (const auto* code : {&tryCode, &catchCode, &finallyCode})
        m_bytes.insert(m_bytes.end(), code->begin(), code->end());
    return *this;
}

ActionAssembler& ActionAssembler::Trace(PushEntry value)
{
    Push({std::move(value)});
    return Op("Trace");
}

ActionAssembler& ActionAssembler::TraceVariable(std::string name)
{
    Push({Str(std::move(name))});
    Op("GetVariable");
    return Op("Trace");
}

ActionAssembler& ActionAssembler::CountTo(const std::string& name, int limit)
{
    const std::string top = name + " counting";
    Push({Str(name), Int(0)}).Op("SetVariable");
    Label(top).Push({Str(name), Str(name)}).Op("GetVariable").Op("Increment").Op("SetVariable");
    Push({Str(name)}).Op("GetVariable").Push({Int(limit)}).Op("Less2");
    return Branch("If", top);
}

std::vector<uint8_t> ActionAssembler::Body() const
{
    std::vector<uint8_t> bytes = m_bytes;
    for (const Fixup& fixup : m_fixups) {
        auto found = std::find_if(m_labels.begin(), m_labels.end(),
                                  [&](const auto& label) { return label.first == fixup.label; });
        if (found == m_labels.end())
            throw std::invalid_argument("unknown label " + fixup.label);
        auto offset = static_cast<int16_t>(static_cast<int64_t>(found->second) - static_cast<int64_t>(fixup.recordEnd));
        bytes[fixup.offsetPosition] = static_cast<uint8_t>(static_cast<uint16_t>(offset) & 0xFF);
        bytes[fixup.offsetPosition + 1] = static_cast<uint8_t>(static_cast<uint16_t>(offset) >> 8);
    }
    return bytes;
}

std::vector<uint8_t> ActionAssembler::Bytes() const
{
    std::vector<uint8_t> bytes = Body();
    bytes.push_back(0);
    return bytes;
}

} // namespace kvtest
