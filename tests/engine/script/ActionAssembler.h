// Builds action bytes from a readable list of actions and operands, for the interpreter tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kvtest {

// One entry of a Push action.
struct PushEntry {
    enum Kind : uint8_t { kString = 0, kFloat = 1, kNull = 2, kUndefined = 3, kRegister = 4, kBoolean = 5,
                          kDouble = 6, kInteger = 7, kConstant8 = 8, kConstant16 = 9 };
    Kind kind;
    std::string text;
    double number = 0;
    int64_t integer = 0;
};

PushEntry Str(std::string text);
PushEntry Num(double value);
PushEntry Int(int32_t value);
PushEntry Bool(bool value);
PushEntry Null();
PushEntry Undef();
PushEntry Reg(uint8_t number);
PushEntry Const(uint16_t index);

class ActionAssembler {
public:
    // An action by its name in the opcode table, without payload.
    ActionAssembler& Op(std::string_view name);
    // An action with a payload given as raw bytes.
    ActionAssembler& Raw(std::string_view name, std::vector<uint8_t> payload);
    ActionAssembler& Push(std::initializer_list<PushEntry> entries);
    // Jump or If to a label placed with Label.
    ActionAssembler& Branch(std::string_view name, std::string label);
    ActionAssembler& Label(std::string label);
    ActionAssembler& ConstantPool(std::initializer_list<std::string> texts);
    ActionAssembler& StoreRegister(uint8_t number);
    ActionAssembler& DefineFunction(std::string name, std::vector<std::string> parameters, const ActionAssembler& body);
    // Parameters as {register (0: none), name}.
    ActionAssembler& DefineFunction2(std::string name, uint8_t registers, uint16_t flags,
                                     std::vector<std::pair<uint8_t, std::string>> parameters,
                                     const ActionAssembler& body);
    ActionAssembler& With(const ActionAssembler& body);
    // catchName empty: catch into the register.
    ActionAssembler& Try(const ActionAssembler& tryBody, const ActionAssembler* catchBody,
                         const ActionAssembler* finallyBody, std::string catchName, uint8_t catchRegister = 0);
    // Shorthands: push the value, trace it.
    ActionAssembler& Trace(PushEntry value);
    // Pushes name then the value of a variable and traces it.
    ActionAssembler& TraceVariable(std::string name);
    // Counts the variable from 0 up to the limit in a loop of plain actions: script time spent.
    ActionAssembler& CountTo(const std::string& name, int limit);

    // The bytes with branches resolved, without a final End action.
    std::vector<uint8_t> Body() const;
    // The bytes followed by the End action.
    std::vector<uint8_t> Bytes() const;

private:
    struct Fixup {
        size_t offsetPosition; // where the s16 goes
        size_t recordEnd;      // the branch counts from here
        std::string label;
    };

    void Record(uint8_t code, const std::vector<uint8_t>& payload);
    static uint8_t CodeOf(std::string_view name);

    std::vector<uint8_t> m_bytes;
    std::vector<std::pair<std::string, size_t>> m_labels;
    std::vector<Fixup> m_fixups;
};

} // namespace kvtest
