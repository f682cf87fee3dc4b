// A block of actions under construction: labels, merged pushes and function records, laid out
// with a constant pool into the bytes of a DoAction or DoInitAction body.
#pragma once

#include "tools/as2c/As2Diagnostics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

struct As2PushValue {
    enum class Kind : uint8_t { String, Integer, Double, Boolean, Null, Undefined, Register };
    Kind kind = Kind::Undefined;
    std::string text;
    double number = 0;
    int32_t integer = 0;
    uint8_t reg = 0;
    bool boolean = false;

    static As2PushValue String(std::string text);
    // An integer when the value is one that fits 32 bits (and is not -0), else a double.
    static As2PushValue Number(double value);
    static As2PushValue Integer(int32_t value);
    static As2PushValue Boolean(bool value);
    static As2PushValue Null();
    static As2PushValue Undefined();
    static As2PushValue Register(uint8_t reg);
};

struct As2FunctionRecord {
    std::string name;
    bool isV2 = true;                  // DefineFunction2, else DefineFunction
    uint8_t registerCount = 0;
    uint16_t flags = 0;
    std::vector<std::pair<uint8_t, std::string>> params; // register (0: none) and name
};

class As2ActionList {
public:
    int NewLabel() { return m_labelCount++; }

    // Source position given to the records added next, for messages about them.
    void SetPosition(const As2Position& position) { m_position = position; }

    void Action(uint8_t code);
    void Record(uint8_t code, std::vector<uint8_t> payload);
    void Push(As2PushValue value);
    void PushString(const std::string& text) { Push(As2PushValue::String(text)); }
    void Branch(uint8_t code, int label); // Jump or If
    void Label(int label);
    // A function record whose body is everything added until `endLabel`; returns a handle for
    // SetRegisterCount, known only once the body is generated.
    size_t Function(As2FunctionRecord record, int endLabel);
    void SetRegisterCount(size_t function, uint8_t count);
    // A With record whose block ends at `endLabel`.
    void With(int endLabel);
    // A Try record: the try block runs to `catchLabel`, the catch block to `finallyLabel`, the
    // finally block to `endLabel`. The caught value goes to `catchRegister`, or when that is
    // negative to the variable `catchName`.
    void Try(bool hasCatch, bool hasFinally, const std::string& catchName, int catchRegister, int catchLabel,
             int finallyLabel, int endLabel);

    // True when the last record added is the given single-byte action (for small peepholes).
    bool EndsWith(uint8_t code) const;
    bool IsEmpty() const { return m_ops.empty(); }

    // The block's bytes: a constant pool when `useConstantPool` and any string is pushed, the
    // records, and the End action. Throws As2CompileError when a jump or size does not fit.
    std::vector<uint8_t> Assemble(bool useConstantPool) const;

private:
    enum class Kind : uint8_t { Action, Record, Push, Branch, Label, Function, With, Try };
    struct Op {
        Kind kind;
        uint8_t code = 0;
        As2Position position;
        std::vector<uint8_t> payload;
        std::vector<As2PushValue> values;
        int label = -1;          // Branch target, Label id, end of Function, With and Try
        int catchLabel = -1;
        int finallyLabel = -1;
        As2FunctionRecord function;
        uint8_t tryFlags = 0;
        std::string catchName;
        uint8_t catchRegister = 0;
    };
    struct Layout;

    Op& Add(Kind kind, uint8_t code);

    std::vector<Op> m_ops;
    int m_labelCount = 0;
    As2Position m_position;
};

} // namespace kvtools
