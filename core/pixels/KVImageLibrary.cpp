// Start-up and policy of the image library, format detection, atomic file output and image lists.
#include "core/pixels/KVImageLibrary.h"

#include <magick/MagickCore.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>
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

bool EncodeToBlob(ImageInfo* info, Image* first, ExceptionInfo* exception, std::vector<uint8_t>& bytes)
{
    size_t length = 0;
    unsigned char* blob = ImagesToBlob(info, first, &length, exception);
    const bool encoded = blob && length > 0 && exception->severity < ErrorException;
    if (encoded)
        bytes.assign(blob, blob + length);
    if (blob)
        RelinquishMagickMemory(blob);
    return encoded;
}

// The PDF coder writes a title as UTF-16 hex without the byte-order mark that marks it as such
// (and with a terminating zero), and readers then show it as bytes. The mark takes the zero's
// place, so no offset of the file moves; a title written otherwise stays as it is.
void MarkUtf16Title(std::vector<uint8_t>& bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    constexpr std::string_view kTitle = "/Title <";
    constexpr std::string_view kMark = "FEFF";
    const size_t title = text.find(kTitle);
    if (title == std::string_view::npos)
        return;
    const size_t at = title + kTitle.size();
    if (text.substr(at, kMark.size()) == kMark || text.substr(at, kMark.size()) == "feff")
        return;
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos || close - at > 4096)
        return;
    if (close - at < 4 || text.substr(close - 4, 4) != "0000")
        return;
    std::copy_backward(bytes.begin() + long(at), bytes.begin() + long(close - 4), bytes.begin() + long(close));
    std::copy(kMark.begin(), kMark.end(), bytes.begin() + long(at));
}

// The document coders title a file after its name: the list is written to a file named after the
// title in a private folder and read back.
bool EncodeTitled(ImageInfo* info, Image* first, const KVString& title, ExceptionInfo* exception,
                  std::vector<uint8_t>& bytes)
{
    std::string name = title.ToUtf8().substr(0, 200);
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '%' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "kvimgXXXXXX").string();
    if (error || !::mkdtemp(folder.data()))
        return false;
    const std::filesystem::path file = std::filesystem::path(folder) / (name + "." + info->magick);
    const std::string target = std::string(info->magick) + ":" + file.string();
    bool encoded = false;
    if (target.size() < MaxTextExtent &&
        WriteImages(info, first, target.c_str(), exception) == MagickTrue && exception->severity < ErrorException) {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (in) {
            uint8_t buffer[65536];
            size_t count = 0;
            while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
                bytes.insert(bytes.end(), buffer, buffer + count);
            encoded = !std::ferror(in) && !bytes.empty();
            std::fclose(in);
        }
    }
    if (encoded && std::string_view(info->magick) == "PDF")
        MarkUtf16Title(bytes);
    std::filesystem::remove_all(folder, error);
    return encoded;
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
                    uint32_t quality, const KVString& format, const KVString& title)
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
    // 72 dots an inch: the library scales the page values by 72 / density, and any other density
    // makes the pages larger than the page values say.
    CloneString(&info->density, "72x72");
    std::vector<uint8_t> bytes;
    const bool encoded = title.IsEmpty() ? EncodeToBlob(info, first, exception, bytes)
                                         : EncodeTitled(info, first, title, exception, bytes);
    const bool ok = encoded && WriteFileAtomically(path, bytes.data(), bytes.size());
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
