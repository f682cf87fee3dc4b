// Opening the file a user imports: only regular files reach the decoders.
#include "media/import/KVImportFile.h"

#include <filesystem>
#include <system_error>

#include "platform/mediaio/MediaReader.h"

bool IsImportableFile(const KVString& path)
{
    if (path.IsEmpty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error) && !error;
}

bool OpenImportFile(kvp::MediaReader& reader, const KVString& path)
{
    return IsImportableFile(path) && reader.Open(path.ToUtf8());
}
