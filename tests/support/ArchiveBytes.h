// Stores through an archive into bytes, and loads from bytes, for golden-byte tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

namespace kvtest {

using Bytes = std::vector<uint8_t>;

// Runs `write` on a storing archive over a memory file and returns what it wrote.
Bytes StoreBytes(const std::function<void(KVArchive&)>& write, uint32_t extraMode = 0, bool bigEndian = false);

// Runs `read` on a loading archive over a copy of the bytes.
void LoadBytes(const Bytes& bytes, const std::function<void(KVArchive&)>& read, uint32_t extraMode = 0,
               bool bigEndian = false);

// As LoadBytes, then reads on to the end; returns how many bytes `read` left unread.
size_t LoadBytesUnread(const Bytes& bytes, const std::function<void(KVArchive&)>& read, uint32_t extraMode = 0,
                       bool bigEndian = false);

// Bytes from a list of values, each 0..255.
Bytes MakeBytes(std::initializer_list<int> values);

// The cause of the exception of kind E that `action` throws: -1 when it throws none, -2 when it
// throws an exception of another kind.
template <class E>
int ExceptionCause(const std::function<void()>& action)
{
    try {
        action();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        if (auto* error = dynamic_cast<E*>(e))
            return error->m_cause;
        return -2;
    }
    return -1;
}

inline int ArchiveCause(const std::function<void()>& action)
{
    return ExceptionCause<KVArchiveException>(action);
}

} // namespace kvtest
