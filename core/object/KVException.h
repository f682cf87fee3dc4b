// Exceptions, thrown and caught by pointer; the catcher releases them with Delete().
#pragma once

#include <memory>

#include "core/object/KVObject.h"
#include "core/string/KVString.h"

class KVException : public KVObject {
    KV_DECLARE_RUNTIME_CLASS(KVException)
public:
    explicit KVException(int autoDelete = 1) : m_autoDelete(autoDelete) {}

    // Writes the message (at most capacity characters with the terminator).
    virtual bool GetErrorMessage(char16_t* buffer, unsigned capacity, unsigned* helpId = nullptr) const;

    // Deletes a heap exception; the static memory exception survives.
    void Delete();

    int m_autoDelete;
};

class KVSimpleException : public KVException {
    KV_DECLARE_RUNTIME_CLASS(KVSimpleException)
public:
    explicit KVSimpleException(int autoDelete = 1) : KVException(autoDelete) {}
    bool GetErrorMessage(char16_t* buffer, unsigned capacity, unsigned* helpId = nullptr) const override;

    bool m_initialized = false;
    bool m_loaded = false;
    char16_t m_message[128] = {};
};

class KVMemoryException : public KVSimpleException {
    KV_DECLARE_RUNTIME_CLASS(KVMemoryException)
public:
    explicit KVMemoryException(int autoDelete = 0) : KVSimpleException(autoDelete) {}
};

class KVNotSupportedException : public KVSimpleException {
    KV_DECLARE_RUNTIME_CLASS(KVNotSupportedException)
public:
    explicit KVNotSupportedException(int autoDelete = 1) : KVSimpleException(autoDelete) {}
};

class KVFileException : public KVException {
    KV_DECLARE_RUNTIME_CLASS(KVFileException)
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        badStorageFile = 14,
        damagedStream = 15,
        noDirectory = 16,
        foreignBlock = 17,
        streamAlreadyOpen = 18,
        streamNotReadable = 19,
        streamNotWritable = 20,
        noStorageFile = 21,
        streamNotOpen = 22,
        endOfFile = 23,
    };

    KVFileException() : m_cause(none), m_osError(-1) {}
    KVFileException(int cause, int osError, const KVString& fileName)
        : m_cause(cause), m_osError(osError), m_fileName(fileName) {}

    bool GetErrorMessage(char16_t* buffer, unsigned capacity, unsigned* helpId = nullptr) const override;

    // The cause that a failed open reports for an operating-system error number.
    static int CauseFromOsError(int osError);

    int m_cause;
    int m_osError;
    KVString m_fileName;
};

class KVArchiveException : public KVException {
    KV_DECLARE_RUNTIME_CLASS(KVArchiveException)
public:
    enum Cause {
        none = 0,
        endOfFile = 3,       // the data ended inside a primitive, a string or a buffered read
        badSchema = 8,       // a stored version or kind that Serialize does not know
        badTagCode = 9,      // an SWF record code of 1024 or more was to be written
    };

    explicit KVArchiveException(int cause = none) : m_cause(cause) {}

    int m_cause;
};

[[noreturn]] void ThrowMemoryException();
[[noreturn]] void ThrowFileException(int cause, int osError, const KVString& fileName);
[[noreturn]] void ThrowArchiveException(int cause);

// The static memory exception, for tests and handlers that compare against it.
KVMemoryException* GetMemoryException();

// Owns a caught exception pointer: `catch (KVException* e) { KVCaughtException guard(e); ... }`.
struct KVExceptionDeleter {
    void operator()(KVException* e) const
    {
        if (e)
            e->Delete();
    }
};
using KVCaughtException = std::unique_ptr<KVException, KVExceptionDeleter>;
