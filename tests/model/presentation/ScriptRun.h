// Runs assembled action bytes in our interpreter and wraps them in a movie for the peer player.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "presentation/script/KVPresentationDefinition.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {

// The trace lines of running the bytes as the root's frame script; errors as "error: ...".
std::vector<std::string> RunActions(const Bytes& actions);

// One block: the constants, the pool, the actions; empty when the assembler refused it.
Bytes Assemble(const std::function<void(KVPresentationDefinition&)>& collect,
               const std::function<void(KVPresentationDefinition&)>& write, bool* ok = nullptr,
               KVString* error = nullptr);

// Runs the body inside a function with 8 registers, as scene constructors do; r5 holds an object
// with an empty "mActionList", and the classes "__KVPresentationPointAction" and "__KVTextFormat"
// exist.
Bytes SceneProgram(const std::function<void(KVPresentationDefinition&)>& collect,
                   const std::function<void(KVPresentationDefinition&)>& body);

// trace() of a member path from a register.
void TracePath(KVPresentationDefinition& d, uint8_t reg, const std::vector<KVPushValue>& keys);
std::vector<KVPushValue> Keys(std::initializer_list<const char16_t*> names);

// A one-frame version-8 movie whose frame runs the actions.
Bytes MovieWithActions(const Bytes& actions);

// The trace lines recorded from the peer player for a fixture, one per line; empty when absent.
std::vector<std::string> ReadTraceFixture(const std::string& name);

} // namespace kvtest
