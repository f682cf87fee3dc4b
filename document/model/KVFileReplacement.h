// A file written beside its target and renamed over it once complete: a reader, a crash or a
// failed write leaves the target as it was.
#pragma once

#include <string>

#include "core/string/KVString.h"

class KVFileReplacement {
public:
    // The target path in the file layer's form (UTF-16 of the native path).
    explicit KVFileReplacement(const KVString& target);
    KVFileReplacement(const KVFileReplacement&) = delete;
    KVFileReplacement& operator=(const KVFileReplacement&) = delete;
    // Removes the temporary file unless it was committed.
    ~KVFileReplacement();

    // Makes the temporary file in the target's folder: empty, or a copy of the target (which
    // must exist then). False with the operating-system error number in *osError.
    bool Prepare(bool copyTarget, int* osError = nullptr);
    const KVString& GetTemporaryPath() const { return m_temporary; }
    // Flushes the temporary file to the disk and renames it over the target.
    bool Commit(int* osError = nullptr);
    void Discard();

    // Whether the target exists and may not be written (its folder must allow the rename too).
    static bool IsReadOnly(const KVString& target);

private:
    KVString m_target;
    KVString m_temporary;
    bool m_pending = false;
};
