// JPEG compression into memory of the pictures the program makes itself (imports, previews).
#include "swf/bitmap/KVJPEGEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <zlib.h>

#include "player/surface/KVRenderBitmap.h"

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OutputMessage(j_common_ptr) {}

uint8_t LaneByte(uint16_t lane)
{
    return static_cast<uint8_t>(std::min<uint16_t>(lane, 255));
}

// Only plain data lives in this frame, so the error jump skips no destructor. The output buffer
// belongs to the caller's frame, which frees it in every case.
bool Run(jpeg_compress_struct& cinfo, ErrorManager& err, const KVRenderBitmap& surface, int quality,
         bool reverseRows, unsigned char** buffer, unsigned long* size, JSAMPLE* row)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(surface.GetWidth());
    cinfo.image_height = static_cast<JDIMENSION>(surface.GetHeight());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), FALSE);
    jpeg_start_compress(&cinfo, TRUE);
    const int32_t height = surface.GetHeight();
    while (cinfo.next_scanline < cinfo.image_height) {
        const int32_t line = static_cast<int32_t>(cinfo.next_scanline);
        const KVSpanPixel* pixel = surface.GetRow(reverseRows ? height - 1 - line : line);
        for (int32_t x = 0; x < surface.GetWidth(); ++x, ++pixel) {
            row[x * 3] = LaneByte(pixel->R());
            row[x * 3 + 1] = LaneByte(pixel->G());
            row[x * 3 + 2] = LaneByte(pixel->B());
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

bool KVJPEGEncoder::Encode(const KVRenderBitmap& surface, int quality, bool reverseRows, std::vector<uint8_t>& out)
{
    out.clear();
    if (surface.GetPixelCount() == 0)
        return false;
    std::vector<JSAMPLE> row(size_t(surface.GetWidth()) * 3);
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    ErrorManager err;
    std::memset(&err, 0, sizeof(err));
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = Run(cinfo, err, surface, quality, reverseRows, &buffer, &size, row.data());
    jpeg_destroy_compress(&cinfo);
    if (ok && buffer)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    return ok && !out.empty();
}

bool KVJPEGEncoder::DeflateAlpha(const KVRenderBitmap& surface, bool reverseRows, std::vector<uint8_t>& out)
{
    out.clear();
    if (surface.GetPixelCount() == 0)
        return false;
    const int32_t width = surface.GetWidth();
    const int32_t height = surface.GetHeight();
    std::vector<uint8_t> alpha;
    alpha.reserve(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const KVSpanPixel* pixel = surface.GetRow(reverseRows ? height - 1 - y : y);
        for (int32_t x = 0; x < width; ++x)
            alpha.push_back(LaneByte(pixel[x].A()));
    }
    uLongf capacity = compressBound(static_cast<uLong>(alpha.size()));
    out.resize(capacity);
    if (compress(out.data(), &capacity, alpha.data(), static_cast<uLong>(alpha.size())) != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(capacity);
    return true;
}
