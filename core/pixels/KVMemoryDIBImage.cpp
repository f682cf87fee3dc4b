// KVMemoryDIB: conversion to and from images of the image library, loading and saving files.
#include <magick/MagickCore.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/file/KVFile.h"
#include "core/pixels/KVImageLibrary.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/util/KVModule.h"

namespace {

// A fresh exception record for one call, released with it.
class ExceptionRecord {
public:
    ExceptionRecord() : m_exception(AcquireExceptionInfo()) {}
    ~ExceptionRecord() { DestroyExceptionInfo(m_exception); }
    ExceptionRecord(const ExceptionRecord&) = delete;
    ExceptionRecord& operator=(const ExceptionRecord&) = delete;
    ExceptionInfo* Get() const { return m_exception; }
    int Severity() const { return static_cast<int>(m_exception->severity); }

private:
    ExceptionInfo* m_exception;
};

struct ImageDeleter {
    void operator()(Image* image) const { DestroyImage(image); }
};
using ImagePtr = std::unique_ptr<Image, ImageDeleter>;

struct ImageInfoDeleter {
    void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
};
using ImageInfoPtr = std::unique_ptr<ImageInfo, ImageInfoDeleter>;

// Severities of the library's error range, used for failures found before it is called.
constexpr int kMissingDelegateError = 420;
constexpr int kCorruptImageError = 425;
constexpr int kFileOpenError = 430;

void Report(int severity, const char* reason, const char* description, int* status, KVString* reasonOut,
            KVString* descriptionOut)
{
    if (status)
        *status = severity;
    if (reasonOut)
        *reasonOut = KVString::FromUtf8(reason ? reason : "");
    if (descriptionOut)
        *descriptionOut = KVString::FromUtf8(description ? description : "");
}

bool ReadWholeFile(const KVString& path, std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.ToUtf8().c_str(), "rb");
    if (!file)
        return false;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

} // namespace

KVLibraryImage* KVMemoryDIB::CreateImage(bool opacity, bool dropAlpha) const
{
    if (!IsValid() || (m_bitCount != 32 && m_bitCount != 24))
        return nullptr;
    InitializeImageLibrary();
    const bool alpha = m_bitCount == 32 && !dropAlpha;
    const size_t channels = alpha ? 4 : 3;
    const size_t inBpp = m_bitCount / 8;
    std::vector<uint8_t> packed(size_t(m_width) * size_t(m_height) * channels);
    uint8_t* out = packed.data();
    for (int32_t y = 0; y < m_height; ++y) {
        const uint8_t* in = GetScanLine(y);
        for (int32_t x = 0; x < m_width; ++x, out += channels, in += inBpp)
            std::memcpy(out, in, channels);
    }
    const char* map = alpha ? (opacity ? "BGRO" : "BGRA") : "BGR";
    ExceptionRecord exception;
    Image* image = ConstituteImage(size_t(m_width), size_t(m_height), map, CharPixel, packed.data(), exception.Get());
    if (!image)
        return nullptr;
    if (alpha)
        image->matte = MagickTrue;
    image->scene = 0;
    return image;
}

bool KVMemoryDIB::SetFromImage(KVLibraryImage* image, bool)
{
    if (!image)
        return false;
    InitializeImageLibrary();
    ExceptionRecord exception;
    if (image->colorspace != sRGBColorspace && image->colorspace != RGBColorspace)
        TransformImageColorspace(image, sRGBColorspace);
    const bool alpha = image->matte != MagickFalse;
    if (image->columns > size_t(INT32_MAX) || image->rows > size_t(INT32_MAX) ||
        !Create(static_cast<int32_t>(image->columns), static_cast<int32_t>(image->rows), alpha ? 32 : 24,
                m_colorBufferFlag, m_dpiX, m_dpiY))
        return false;
    const char* map = alpha ? "BGRA" : "BGR";
    for (int32_t y = 0; y < m_height; ++y) {
        if (!ExportImagePixels(image, 0, y, size_t(m_width), 1, map, CharPixel, GetScanLine(y), exception.Get())) {
            Destroy();
            return false;
        }
    }
    return true;
}

bool KVMemoryDIB::LoadFromMemory(const uint8_t* data, size_t size, int* status, KVString* reason,
                                 KVString* description, bool invertForBMP)
{
    Report(0, nullptr, nullptr, status, reason, description);
    InitializeImageLibrary();
    // The format comes from the bytes, never from the library's own guessing.
    const char* format = DetectImageFormat(data, size);
    if (!format) {
        Report(kMissingDelegateError, "no decode delegate for this image format", "unrecognized image data", status,
               reason, description);
        return false;
    }
    ImageInfoPtr info(AcquireImageInfo());
    ExceptionRecord exception;
    std::snprintf(info->filename, MaxTextExtent, "%s:", format);
    SetImageInfo(info.get(), 0, exception.Get());
    CopyMagickString(info->magick, format, MaxTextExtent);
    info->affirm = MagickTrue;
    ImagePtr image(BlobToImage(info.get(), data, size, exception.Get()));
    const int severity = exception.Severity();
    if (!image && severity < ErrorException) {
        Report(kCorruptImageError, "unable to decode image", format, status, reason, description);
        return false;
    }
    if (severity != 0)
        Report(severity, exception.Get()->reason, exception.Get()->description, status, reason, description);
    if (!image || severity >= ErrorException)
        return false;
    if (!SetFromImage(image.get(), invertForBMP)) {
        Destroy();
        return false;
    }
    UpdateTransparency();
    return true;
}

bool KVMemoryDIB::LoadFromFile(const KVString& path, int* status, KVString* reason, KVString* description,
                               bool invertForBMP)
{
    // Read here rather than by the library, so the path is never taken for library syntax.
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        const std::string name = path.ToUtf8();
        Report(kFileOpenError, "unable to open image", name.c_str(), status, reason, description);
        return false;
    }
    return LoadFromMemory(bytes.data(), bytes.size(), status, reason, description, invertForBMP);
}

bool KVMemoryDIB::LoadFromResource(uint32_t resourceId, const char16_t* resourceType, bool invertForBMP)
{
    KVInstanceHandle module = FindResourceHandle(resourceId, resourceType);
    if (!module)
        return false;
    std::span<const unsigned char> data = LoadResourceData(module, resourceType, resourceId);
    if (data.empty())
        return false;
    return LoadFromMemory(data.data(), data.size(), nullptr, nullptr, nullptr, invertForBMP);
}

std::vector<uint8_t> KVMemoryDIB::EncodeWithLibrary(const KVString& format, bool flip)
{
    KVString name = format;
    name.MakeUpper();
    const std::string magick = name.ToUtf8();
    if (magick.empty() || magick.size() >= MaxTextExtent)
        return {};
    const KVMemoryDIB* source = this;
    KVMemoryDIB flipped;
    if (flip) {
        flipped.CopyFlippedWithFlagFrom(*this);
        source = &flipped;
    }
    ImagePtr image(source->CreateImage(false, false));
    if (!image)
        return {};
    CopyMagickString(image->magick, magick.c_str(), MaxTextExtent);
    ImageInfoPtr info(AcquireImageInfo());
    CopyMagickString(info->magick, magick.c_str(), MaxTextExtent);
    info->quality = 100;
    ExceptionRecord exception;
    size_t length = 65536;
    unsigned char* blob = ImageToBlob(info.get(), image.get(), &length, exception.Get());
    std::vector<uint8_t> bytes;
    if (blob && exception.Severity() < ErrorException)
        bytes.assign(blob, blob + length);
    if (blob)
        RelinquishMagickMemory(blob);
    return bytes;
}

bool KVMemoryDIB::SaveToFile(const KVString& path, const KVString& format, bool flip)
{
    const std::vector<uint8_t> bytes = EncodeWithLibrary(format, flip);
    return !bytes.empty() && WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool KVMemoryDIB::SaveToMemory(KVFile& out, const KVString& format, bool flip)
{
    const std::vector<uint8_t> bytes = EncodeWithLibrary(format, flip);
    if (bytes.empty())
        return false;
    out.Write(bytes.data(), bytes.size());
    return true;
}

std::unique_ptr<KVMemoryDIB> KVMemoryDIB::CreateResized(int32_t width, int32_t height, bool, int filter) const
{
    if (width < 1 || height < 1)
        return nullptr;
    // The library resizes straight alpha, so the pixels go over as they are.
    ImagePtr image(CreateImage(false, false));
    if (!image)
        return nullptr;
    if (filter < 0 || filter >= SentinelFilter)
        filter = kFilterTriangle;
    ExceptionRecord exception;
    ImagePtr resized(
        ResizeImage(image.get(), size_t(width), size_t(height), static_cast<FilterTypes>(filter), 1.0, exception.Get()));
    if (!resized)
        return nullptr;
    auto result = std::make_unique<KVMemoryDIB>();
    result->m_dpiX = m_dpiX;
    result->m_dpiY = m_dpiY;
    if (!result->SetFromImage(resized.get(), true))
        return nullptr;
    return result;
}

bool KVMemoryDIB::Resize(int32_t width, int32_t height, bool opacity, int filter)
{
    if (width == m_width && height == m_height)
        return true;
    auto resized = CreateResized(width, height, opacity, filter);
    if (!resized)
        return false;
    const bool transparent = HasTransparency();
    CopyFrom(*resized);
    if (transparent)
        SetTransparency();
    else
        ClearTransparency();
    return true;
}
