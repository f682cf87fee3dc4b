// The opcode table: every action the interpreter runs, by code, with its payload shape.
#include <algorithm>
#include <array>
#include <string_view>

#include "script/interpreter/KVActionHandlers.h"

namespace {

using enum KVActionOperands;
using namespace kvaction;

constexpr KVActionOpcode kOpcodes[] = {
    {0x04, "NextFrame", kNone, NextFrame},
    {0x05, "PreviousFrame", kNone, PreviousFrame},
    {0x06, "Play", kNone, Play},
    {0x07, "Stop", kNone, Stop},
    {0x08, "ToggleQuality", kNone, ToggleQuality},
    {0x09, "StopSounds", kNone, StopSounds},
    {0x0A, "Add", kNone, Add},
    {0x0B, "Subtract", kNone, Subtract},
    {0x0C, "Multiply", kNone, Multiply},
    {0x0D, "Divide", kNone, Divide},
    {0x0E, "Equals", kNone, Equals},
    {0x0F, "Less", kNone, Less},
    {0x10, "And", kNone, And},
    {0x11, "Or", kNone, Or},
    {0x12, "Not", kNone, Not},
    {0x13, "StringEquals", kNone, StringEquals},
    {0x14, "StringLength", kNone, StringLength},
    {0x15, "StringExtract", kNone, StringExtract},
    {0x17, "Pop", kNone, Pop},
    {0x18, "ToInteger", kNone, ToInteger},
    {0x1C, "GetVariable", kNone, GetVariable},
    {0x1D, "SetVariable", kNone, SetVariable},
    {0x20, "SetTarget2", kNone, SetTarget2},
    {0x21, "StringAdd", kNone, StringAdd},
    {0x22, "GetProperty", kNone, GetProperty},
    {0x23, "SetProperty", kNone, SetProperty},
    {0x24, "CloneSprite", kNone, CloneSprite},
    {0x25, "RemoveSprite", kNone, RemoveSprite},
    {0x26, "Trace", kNone, Trace},
    {0x27, "StartDrag", kNone, StartDrag},
    {0x28, "EndDrag", kNone, EndDrag},
    {0x29, "StringLess", kNone, StringLess},
    {0x2A, "Throw", kNone, Throw},
    {0x2B, "CastOp", kNone, CastOp},
    {0x2C, "ImplementsOp", kNone, ImplementsOp},
    {0x30, "RandomNumber", kNone, RandomNumber},
    {0x31, "MBStringLength", kNone, MBStringLength},
    {0x32, "CharToAscii", kNone, CharToAscii},
    {0x33, "AsciiToChar", kNone, AsciiToChar},
    {0x34, "GetTime", kNone, GetTime},
    {0x35, "MBStringExtract", kNone, MBStringExtract},
    {0x36, "MBCharToAscii", kNone, MBCharToAscii},
    {0x37, "MBAsciiToChar", kNone, MBAsciiToChar},
    {0x3A, "Delete", kNone, Delete},
    {0x3B, "Delete2", kNone, Delete2},
    {0x3C, "DefineLocal", kNone, DefineLocal},
    {0x3D, "CallFunction", kNone, CallFunction},
    {0x3E, "Return", kNone, Return},
    {0x3F, "Modulo", kNone, Modulo},
    {0x40, "NewObject", kNone, NewObject},
    {0x41, "DefineLocal2", kNone, DefineLocal2},
    {0x42, "InitArray", kNone, InitArray},
    {0x43, "InitObject", kNone, InitObject},
    {0x44, "TypeOf", kNone, TypeOf},
    {0x45, "TargetPath", kNone, TargetPath},
    {0x46, "Enumerate", kNone, Enumerate},
    {0x47, "Add2", kNone, Add2},
    {0x48, "Less2", kNone, Less2},
    {0x49, "Equals2", kNone, Equals2},
    {0x4A, "ToNumber", kNone, ToNumber},
    {0x4B, "ToString", kNone, ToString},
    {0x4C, "PushDuplicate", kNone, PushDuplicate},
    {0x4D, "StackSwap", kNone, StackSwap},
    {0x4E, "GetMember", kNone, GetMember},
    {0x4F, "SetMember", kNone, SetMember},
    {0x50, "Increment", kNone, Increment},
    {0x51, "Decrement", kNone, Decrement},
    {0x52, "CallMethod", kNone, CallMethod},
    {0x53, "NewMethod", kNone, NewMethod},
    {0x54, "InstanceOf", kNone, InstanceOf},
    {0x55, "Enumerate2", kNone, Enumerate2},
    {0x60, "BitAnd", kNone, BitAnd},
    {0x61, "BitOr", kNone, BitOr},
    {0x62, "BitXor", kNone, BitXor},
    {0x63, "BitLShift", kNone, BitLShift},
    {0x64, "BitRShift", kNone, BitRShift},
    {0x65, "BitURShift", kNone, BitURShift},
    {0x66, "StrictEquals", kNone, StrictEquals},
    {0x67, "Greater", kNone, Greater},
    {0x68, "StringGreater", kNone, StringGreater},
    {0x69, "Extends", kNone, Extends},
    {0x81, "GotoFrame", kU16, GotoFrame},
    {0x83, "GetURL", kTwoStrings, GetURL},
    {0x87, "StoreRegister", kU8, StoreRegister},
    {0x88, "ConstantPool", kConstantPool, ConstantPool},
    {0x8A, "WaitForFrame", kWaitForFrame, WaitForFrame},
    {0x8B, "SetTarget", kString, SetTarget},
    {0x8C, "GoToLabel", kString, GoToLabel},
    {0x8D, "WaitForFrame2", kU8, WaitForFrame2},
    {0x8E, "DefineFunction2", kFunction2, DefineFunction2},
    {0x8F, "Try", kTry, Try},
    {0x94, "With", kU16, With},
    {0x96, "Push", kPush, Push},
    {0x99, "Jump", kBranch, Jump},
    {0x9A, "GetURL2", kU8, GetURL2},
    {0x9B, "DefineFunction", kFunction, DefineFunction},
    {0x9D, "If", kBranch, If},
    {0x9E, "Call", kNone, CallFrame},
    {0x9F, "GotoFrame2", kGotoFrame2, GotoFrame2},
};

constexpr std::array<const KVActionOpcode*, 256> BuildIndex()
{
    std::array<const KVActionOpcode*, 256> index{};
    for (const KVActionOpcode& opcode : kOpcodes)
        index[opcode.code] = &opcode;
    return index;
}

constexpr std::array<const KVActionOpcode*, 256> kIndex = BuildIndex();

constexpr std::array<KVActionHandler, 256> BuildHandlers()
{
    std::array<KVActionHandler, 256> handlers{};
    for (const KVActionOpcode& opcode : kOpcodes)
        handlers[opcode.code] = opcode.handler;
    return handlers;
}

constexpr std::array<KVActionHandler, 256> kHandlers = BuildHandlers();

} // namespace

std::span<const KVActionOpcode> GetActionOpcodes()
{
    return kOpcodes;
}

const KVActionOpcode* FindActionOpcode(uint8_t code)
{
    return kIndex[code];
}

const KVActionHandler* GetActionHandlers()
{
    return kHandlers.data();
}

const KVActionOpcode* FindActionOpcode(std::string_view name)
{
    auto found = std::find_if(std::begin(kOpcodes), std::end(kOpcodes),
                              [&](const KVActionOpcode& opcode) { return name == opcode.name; });
    return found == std::end(kOpcodes) ? nullptr : &*found;
}
