// The dispatch loop and the opcode table of the interpreter.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "script/interpreter/KVActionCode.h"
#include "script/interpreter/KVActionReader.h"

class KVRenderActionContext;

// The shape of an action's payload, for tools that read or write action bytes.
enum class KVActionOperands : uint8_t {
    kNone,          // no payload (codes below 0x80)
    kU8,            // one byte
    kU16,           // a frame number or size
    kBranch,        // a signed 16-bit offset from the end of the record
    kString,        // one zero-terminated text
    kTwoStrings,    // url, target
    kPush,          // typed entries up to the end of the record
    kConstantPool,  // u16 count, count texts
    kFunction,      // DefineFunction record
    kFunction2,     // DefineFunction2 record
    kTry,           // Try record
    kGotoFrame2,    // u8 flags [u16 scene bias]
    kWaitForFrame,  // u16 frame, u8 skip count
};

// What a handler works with: the context, its record and where the loop goes next.
struct KVActionStep {
    KVRenderActionContext& context;
    const KVActionCode& code;
    KVActionReader payload;
    uint32_t payloadStart;
    // The position after the record; handlers that jump change it.
    uint32_t next;
    uint32_t blockStart;
    uint32_t blockEnd;
};

using KVActionHandler = void (*)(KVActionStep& step);

struct KVActionOpcode {
    uint8_t code;
    const char* name;
    KVActionOperands operands;
    KVActionHandler handler;
};

std::span<const KVActionOpcode> GetActionOpcodes();
const KVActionOpcode* FindActionOpcode(uint8_t code);
// The handler of every code (null for codes the interpreter skips), for the dispatch loop.
const KVActionHandler* GetActionHandlers();
const KVActionOpcode* FindActionOpcode(std::string_view name);

// Runs the context's code from start until an End action, until the position leaves [start, end),
// or until a Return, a Throw or a stop unwinds it. Answers the position where it stopped.
uint32_t RunActions(KVRenderActionContext& context, uint32_t start, uint32_t end);
