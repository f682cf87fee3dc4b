// Start-up and policy of the image library, format detection, atomic file output and image lists.
#include "core/pixels/KVImageLibrary.h"

#include <magick/MagickCore.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Later rules win: nothing by default, then the raster formats, then PDF for writing only.
constexpr const char* kPolicy =
    "<policymap>"
    "<policy domain=\"coder\" rights=\"none\" pattern=\"*\"/>"
    "<policy domain=\"coder\" rights=\"read|write\" "
    "pattern=\"{PNG,PNG8,PNG24,PNG32,JPEG,JPG,GIF,GIF87,BMP,BMP2,BMP3,TIFF,TIF}\"/>"
    "<policy domain=\"coder\" rights=\"write\" pattern=\"PDF\"/>"
    "</policymap>";

bool StartsWith(const uint8_t* data, size_t size, const char* magic, size_t length)
{
    return size >= length && std::memcmp(data, magic, length) == 0;
}

} // namespace

void InitializeImageLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        MagickCoreGenesis(nullptr, MagickFalse);
        SetWarningHandler(nullptr);
        SetErrorHandler(nullptr);
        ExceptionInfo* exception = AcquireExceptionInfo();
        SetMagickSecurityPolicy(kPolicy, exception);
        DestroyExceptionInfo(exception);
    });
}

const char* DetectImageFormat(const uint8_t* data, size_t size)
{
    if (!data)
        return nullptr;
    if (StartsWith(data, size, "\x89PNG\r\n\x1A\n", 8))
        return "PNG";
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3))
        return "JPEG";
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6))
        return "GIF";
    if (StartsWith(data, size, "BM", 2) && size >= 26)
        return "BMP";
    if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4))
        return "TIFF";
    return nullptr;
}

bool WriteFileAtomically(const KVString& path, const uint8_t* data, size_t size)
{
    const std::filesystem::path target(path.ToUtf8());
    std::filesystem::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file)
        return false;
    bool ok = (size == 0 || std::fwrite(data, 1, size, file) == size);
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    std::error_code error;
    if (ok)
        std::filesystem::rename(temp, target, error);
    if (!ok || error) {
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

bool WriteImageList(const KVString& path, KVLibraryImage* first, uint32_t pageWidth, uint32_t pageHeight,
                    uint32_t quality, const KVString& format)
{
    if (!first)
        return false;
    InitializeImageLibrary();
    KVString name = format;
    name.MakeUpper();
    const std::string magick = name.ToUtf8();
    if (magick.empty() || magick.size() >= MaxTextExtent)
        return false;
    for (Image* image = first; image; image = image->next) {
        image->compression = JPEGCompression;
        // The JPEG coder takes its quality from each image, not from the write options.
        image->quality = quality;
        image->page.width = pageWidth;
        image->page.height = pageHeight;
    }
    CopyMagickString(first->magick, magick.c_str(), MaxTextExtent);

    ImageInfo* info = AcquireImageInfo();
    ExceptionInfo* exception = AcquireExceptionInfo();
    CopyMagickString(info->magick, magick.c_str(), MaxTextExtent);
    info->quality = quality;
    info->adjoin = MagickTrue;
    CloneString(&info->density, "71.9281x71.9281");
    size_t length = 0;
    unsigned char* blob = ImagesToBlob(info, first, &length, exception);
    const bool encoded = blob && length > 0 && exception->severity < ErrorException;
    const bool ok = encoded && WriteFileAtomically(path, blob, length);
    if (blob)
        RelinquishMagickMemory(blob);
    DestroyExceptionInfo(exception);
    DestroyImageInfo(info);
    return ok;
}

void AppendImageToList(KVLibraryImage* list, KVLibraryImage* image)
{
    if (!list || !image)
        return;
    Image* last = list;
    last->taint = MagickFalse;
    while (last->next) {
        last = last->next;
        last->taint = MagickFalse;
    }
    last->next = image;
    image->previous = last;
    image->scene = last->scene + 1;
    image->taint = MagickFalse;
}

void FreeImageChain(KVLibraryImage* image)
{
    if (!image)
        return;
    if (image->previous)
        image->previous->next = nullptr;
    Image* last = image;
    while (last->next)
        last = last->next;
    // From the end back to the image, so a long chain needs no recursion.
    while (true) {
        Image* previous = last == image ? nullptr : last->previous;
        last->next = nullptr;
        last->previous = nullptr;
        DestroyImage(last);
        if (!previous)
            break;
        previous->next = nullptr;
        last = previous;
    }
}
