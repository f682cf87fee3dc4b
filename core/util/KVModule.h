// The program's instance handle and the lookup of its resources: strings and data by id.
#pragma once

#include <cstdint>
#include <span>

#include "platform/resources/ResourceModule.h"

using KVInstanceHandle = const kvp::ResourceModule*;

// Set once at start-up to the program's own resource module.
void SetInstanceHandle(KVInstanceHandle handle);
KVInstanceHandle GetInstanceHandle();

// The module that holds the data resource of that type and id: the program's own module
// (null before an instance handle is set).
KVInstanceHandle FindResourceHandle(uint32_t id, const char16_t* type);

// The bytes of a data resource of the module; empty when it has none.
std::span<const unsigned char> LoadResourceData(KVInstanceHandle module, const char16_t* type, uint32_t id);

// Copies the string-table text of the id into the buffer (capacity counts the terminator, the
// text is cut to fit) and returns its length; a missing text gives an empty buffer and 0.
int LoadResourceString(uint32_t id, char16_t* buffer, int capacity);
