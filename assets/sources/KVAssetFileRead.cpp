// Reading a whole media file through the library's file class.
#include "assets/sources/KVAssetFileRead.h"

#include <memory>

#include "core/file/KVFile.h"
#include "core/object/KVException.h"

bool ReadSourceFile(const KVString& nativePath, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    KVFile file;
    if (nativePath.IsEmpty() || !file.Open(nativePath, KVFile::modeRead | KVFile::typeUnicode))
        return false;
    try {
        const uint64_t length = file.GetLength();
        if (length > kMaxSourceFileSize)
            return false;
        bytes.resize(static_cast<size_t>(length));
        return file.Read(bytes.data(), bytes.size()) == bytes.size();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        bytes.clear();
        return false;
    }
}
