// JPEG data of the bitmap tags decoded with libjpeg, optionally completed by a movie's JPEGTables.
#include "swf/bitmap/KVJPEGDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "player/surface/KVRenderBitmap.h"

namespace {

// libjpeg reports errors through a callback that must not return: it jumps back to the decode.
// Nothing between the jump and its target owns resources (libjpeg's pools are freed by destroy).
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int warnings;
};

// The kept bytes as libjpeg's input; past their end it is handed an end-of-image marker.
struct MemorySource {
    jpeg_source_mgr pub;
    bool ranOut;
};

const JOCTET kEndOfImage[2] = {0xFF, 0xD9};

void ErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        ++reinterpret_cast<ErrorManager*>(cinfo->err)->warnings;
}

void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    src->ranOut = true;
    src->pub.next_input_byte = kEndOfImage;
    src->pub.bytes_in_buffer = sizeof(kEndOfImage);
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    if (count <= 0)
        return;
    if (static_cast<unsigned long>(count) > src->pub.bytes_in_buffer) {
        FillInput(cinfo);
        return;
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void SetInput(MemorySource& src, const uint8_t* data, size_t length)
{
    // Old movies put an end marker and a start marker before the stream; libjpeg wants a start.
    if (length >= 4 && data[0] == 0xFF && data[1] == 0xD9 && data[2] == 0xFF && data[3] == 0xD8) {
        data += 4;
        length -= 4;
    }
    src.pub.next_input_byte = data;
    src.pub.bytes_in_buffer = length;
    src.ranOut = false;
}

uint8_t Mul255(uint32_t a, uint32_t b)
{
    const uint32_t t = a * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// The decode proper. Only plain data lives in this frame, so the error jump skips no destructor.
KVBitmapDecodeStatus Run(jpeg_decompress_struct& cinfo, ErrorManager& err, MemorySource& src, const uint8_t* data,
                         size_t length, const uint8_t* tables, size_t tablesLength, KVRenderBitmap& out)
{
    if (setjmp(err.jump))
        return KVBitmapDecodeStatus::corrupt;
    jpeg_create_decompress(&cinfo);
    // Progressive pictures keep every coefficient; the pixel limit bounds them too.
    cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
    src.pub.init_source = InitSource;
    src.pub.fill_input_buffer = FillInput;
    src.pub.skip_input_data = SkipInput;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = TermSource;
    cinfo.src = &src.pub;

    if (tables && tablesLength > 0) {
        SetInput(src, tables, tablesLength);
        if (jpeg_read_header(&cinfo, FALSE) == JPEG_HEADER_OK)
            jpeg_abort_decompress(&cinfo);   // a whole picture where tables belong: keep its tables
    }
    SetInput(src, data, length);
    if (jpeg_read_header(&cinfo, FALSE) == JPEG_HEADER_TABLES_ONLY)
        jpeg_read_header(&cinfo, TRUE);
    if (src.ranOut)
        return KVBitmapDecodeStatus::truncated;
    if (int64_t{cinfo.image_width} * cinfo.image_height > kMaxBitmapPixels)
        return KVBitmapDecodeStatus::tooLarge;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    if (components != (cmyk ? 4 : 3) || cinfo.output_width == 0 || cinfo.output_height == 0)
        return KVBitmapDecodeStatus::corrupt;
    const int32_t width = static_cast<int32_t>(cinfo.output_width);
    const int32_t height = static_cast<int32_t>(cinfo.output_height);
    out.SetSize(width, height);
    if (!out.GetPixels())
        return KVBitmapDecodeStatus::outOfMemory;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * static_cast<JDIMENSION>(components), 1);
    // CMYK pictures with an APP14 marker store their inks inverted.
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int32_t y = static_cast<int32_t>(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1)
            return KVBitmapDecodeStatus::truncated;
        const JSAMPLE* in = row[0];
        KVSpanPixel* pixel = out.GetRow(y);
        for (int32_t x = 0; x < width; ++x, in += components, ++pixel) {
            if (!cmyk) {
                *pixel = MakeSpanPixel(in[2], in[1], in[0], 255);
                continue;
            }
            const uint32_t k = inverted ? in[3] : 255u - in[3];
            auto ink = [&](int i) { return Mul255(inverted ? in[i] : 255u - in[i], k); };
            *pixel = MakeSpanPixel(ink(2), ink(1), ink(0), 255);
        }
    }
    // Data that ran out inside the picture makes libjpeg warn of a premature end.
    if (src.ranOut && err.warnings > 0)
        return KVBitmapDecodeStatus::truncated;
    jpeg_finish_decompress(&cinfo);
    return KVBitmapDecodeStatus::ok;
}

} // namespace

KVBitmapDecodeStatus KVJPEGDecoder::Decode(const uint8_t* data, size_t length, const uint8_t* tables,
                                           size_t tablesLength, KVRenderBitmap& out)
{
    out.FreePixels();
    out.SetFlags(0);
    if (!data || length == 0)
        return KVBitmapDecodeStatus::noData;
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    ErrorManager err;
    std::memset(&err, 0, sizeof(err));
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    err.pub.output_message = OutputMessage;
    MemorySource src;
    std::memset(&src, 0, sizeof(src));
    const KVBitmapDecodeStatus status = Run(cinfo, err, src, data, length, tables, tablesLength, out);
    jpeg_destroy_decompress(&cinfo);
    if (status != KVBitmapDecodeStatus::ok)
        out.FreePixels();
    out.SetFlags(0);
    return status;
}
