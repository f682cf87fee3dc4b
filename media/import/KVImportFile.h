// Opening the file a user imports: only regular files reach the decoders.
#pragma once

#include "core/string/KVString.h"

namespace kvp {
class MediaReader;
}

// Whether the path names a regular file (links followed). A FIFO, a device, a socket or a folder
// is refused before any decoder sees it: reading one could block the importer, and the window
// waiting for its first report, for good.
bool IsImportableFile(const KVString& path);

// Opens the file on the reader when it is importable; false otherwise or when it cannot be read.
bool OpenImportFile(kvp::MediaReader& reader, const KVString& path);
