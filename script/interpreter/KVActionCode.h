// An action block as the interpreter runs it: a private copy of the bytes shared by every function
// defined in it, so functions outlive the tag (and the movie) they came from.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/string/KVString.h"

using KVActionConstantPool = std::vector<KVString>;

class KVActionCode {
public:
    KVActionCode(const uint8_t* bytes, uint32_t length, int swfVersion);
    KVActionCode(const KVActionCode&) = delete;
    KVActionCode& operator=(const KVActionCode&) = delete;

    const uint8_t* GetBytes() const { return m_bytes.data(); }
    uint32_t GetLength() const { return static_cast<uint32_t>(m_bytes.size()); }
    int GetSWFVersion() const { return m_swfVersion; }
    bool HasSameBytes(const uint8_t* bytes, uint32_t length) const;

    // The pool of the ConstantPool record whose payload starts at the offset, decoded once; the
    // holder stays in place as long as the code.
    const std::shared_ptr<const KVActionConstantPool>& GetPool(uint32_t offset, uint32_t length) const;

private:
    std::vector<uint8_t> m_bytes;
    int m_swfVersion;
    mutable std::map<uint32_t, std::shared_ptr<const KVActionConstantPool>> m_pools;
};

using KVActionCodePtr = std::shared_ptr<const KVActionCode>;
