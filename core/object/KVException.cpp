// Exception classes and the throw helpers.
#include "core/object/KVException.h"

#include <algorithm>

KV_IMPLEMENT_RUNTIME_CLASS(KVException, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVSimpleException, KVException)
KV_IMPLEMENT_RUNTIME_CLASS(KVMemoryException, KVSimpleException)
KV_IMPLEMENT_RUNTIME_CLASS(KVNotSupportedException, KVSimpleException)
KV_IMPLEMENT_RUNTIME_CLASS(KVFileException, KVException)
KV_IMPLEMENT_RUNTIME_CLASS(KVArchiveException, KVException)

bool KVException::GetErrorMessage(char16_t* buffer, unsigned capacity, unsigned* helpId) const
{
    if (helpId)
        *helpId = 0;
    if (buffer && capacity != 0)
        buffer[0] = 0;
    return false;
}

void KVException::Delete()
{
    if (m_autoDelete > 0)
        delete this;
}

bool KVSimpleException::GetErrorMessage(char16_t* buffer, unsigned capacity, unsigned* helpId) const
{
    if (helpId)
        *helpId = 0;
    if (!m_loaded) {
        if (buffer && capacity != 0)
            buffer[0] = 0;
        return false;
    }
    if (buffer && capacity != 0) {
        unsigned length = 0;
        while (length < 127 && m_message[length])
            ++length;
        length = std::min(length, capacity - 1);
        std::copy_n(m_message, length, buffer);
        buffer[length] = 0;
    }
    return true;
}

bool KVFileException::GetErrorMessage(char16_t*, unsigned, unsigned* helpId) const
{
    if (helpId)
        *helpId = static_cast<unsigned>(m_cause);
    return true;
}

int KVFileException::CauseFromOsError(int osError)
{
    switch (osError) {
    case 0:
        return none;
    case 2: case 6: case 18: case 107:
        return fileNotFound;
    case 3: case 15: case 17: case 34: case 52: case 53: case 55: case 67: case 70: case 85:
    case 111: case 123: case 124: case 125: case 144: case 154: case 161: case 206: case 208:
    case 267:
        return badPath;
    case 4: case 36: case 68: case 113:
        return tooManyOpenFiles;
    case 5: case 12: case 19: case 29: case 54: case 58: case 64: case 65: case 71: case 80:
    case 82: case 86: case 170: case 183: case 999:
        return accessDenied;
    case 11: case 26: case 60: case 66: case 114: case 182: case 191: case 193:
        return invalidFile;
    case 16: case 145:
        return removeCurrentDir;
    case 62:
        return directoryFull;
    case 24: case 25: case 27: case 30: case 131: case 132:
        return badSeek;
    case 20: case 21: case 22: case 23: case 57: case 59: case 88: case 117: case 995: case 996:
    case 997:
        return hardIO;
    case 32:
        return sharingViolation;
    case 33: case 108: case 167:
        return lockViolation;
    case 39: case 112:
        return diskFull;
    case 38:
        return endOfFile;
    default:
        return genericException;
    }
}

KVMemoryException* GetMemoryException()
{
    // Built before it is first needed, so throwing it never allocates.
    static KVMemoryException memoryException(0);
    return &memoryException;
}

namespace {
// Makes sure the static exception exists before memory can run out.
[[maybe_unused]] const KVMemoryException* const kMemoryExceptionAtStart = GetMemoryException();
} // namespace

void ThrowMemoryException()
{
    throw GetMemoryException();
}

void ThrowFileException(int cause, int osError, const KVString& fileName)
{
    throw new KVFileException(cause, osError, fileName);
}

void ThrowArchiveException(int cause)
{
    throw new KVArchiveException(cause);
}
