// Shared pieces of the asset model tests: the program's string table, a bound undo document and
// a builder of stored bytes written field by field, independent of the model's writers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoStack.h"
#include "core/util/KVModule.h"

namespace kvtest {

// The string table of the program and undo stacks bound for the test's lifetime.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    KVUndoStack m_undoStack;
    KVUndoStack m_redoStack;
    uint32_t m_stamp = 0;

private:
    KVInstanceHandle m_savedModule = nullptr;
};

// Bytes of stored forms, little-endian, in the archive's own encodings.
class StoredBytes {
public:
    StoredBytes& U8(uint8_t value);
    StoredBytes& U16(uint16_t value);
    StoredBytes& U32(uint32_t value);
    StoredBytes& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    // The archive's string: 0xFF, 0xFFFE, a length byte (below 255 here), UTF-16LE characters.
    StoredBytes& Str(const std::u16string& text);
    // The SWF RECT of an unset rectangle: a zero field size alone.
    StoredBytes& UnsetRect() { return U8(0); }
    // An empty pixel surface: version 1, no blob.
    StoredBytes& EmptySurface() { return U32(1).U32(0); }
    // An undefined script value: version 1, type 0, an empty payload, no members.
    StoredBytes& UndefinedValue() { return U32(1).U32(0).U32(0).U32(0).U32(0); }
    // An empty undoable list or map: version 1 and a 16-bit count of 0.
    StoredBytes& EmptyCollection() { return U32(1).U16(0); }
    // A unique id: version 1, 16 node bytes of `node`, then the two sequence words.
    StoredBytes& Id(uint8_t node, uint32_t low, uint32_t high);
    // The named-object part: version 1, the name, the value word.
    StoredBytes& Named(const std::u16string& name, uint32_t value = 0) { return U32(1).Str(name).U32(value); }
    StoredBytes& Append(const std::vector<uint8_t>& more);

    const std::vector<uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace kvtest
