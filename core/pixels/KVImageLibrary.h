// The image library (MagickCore) as the program uses it: start-up with its security policy, the
// format of encoded bytes, atomic file output and the image lists of multi-page documents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pixels/KVMemoryDIB.h"
#include "core/string/KVString.h"

// Starts the library once: warnings off, coders limited to the raster formats the program reads
// and writes, PDF allowed for writing only. Every glue call runs it; the program may call it at
// start-up.
void InitializeImageLibrary();

// The library's format name for encoded bytes of a readable raster format ("PNG", "JPEG", "GIF",
// "BMP", "TIFF"), from their signature; null when the bytes are none of them.
const char* DetectImageFormat(const uint8_t* data, size_t size);

// Writes the bytes to a temporary file beside the path and renames it over the path, so a
// failure never leaves a partly written file.
bool WriteFileAtomically(const KVString& path, const uint8_t* data, size_t size);

// Every image of the list gets JPEG compression and the two page values (width, height); the
// list is written to the path in the format (such as "PDF") with the quality, a page value a
// point. A title, when given, is the document's title in the file's metadata.
bool WriteImageList(const KVString& path, KVLibraryImage* first, uint32_t pageWidth, uint32_t pageHeight,
                    uint32_t quality, const KVString& format, const KVString& title = KVString());
// Links the image behind the last one of the list and numbers its scene after it.
void AppendImageToList(KVLibraryImage* list, KVLibraryImage* image);
// Destroys the images linked behind the image, then the image.
void FreeImageChain(KVLibraryImage* image);
