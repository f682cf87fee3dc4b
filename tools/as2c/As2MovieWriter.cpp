// Writes the SWF container around compiled action blocks, tag by tag, little-endian.
#include "tools/as2c/As2MovieWriter.h"

#include "tools/as2c/As2ByteWriter.h"

#include <cmath>

namespace kvtools {
namespace {

constexpr uint16_t kTagEnd = 0;
constexpr uint16_t kTagShowFrame = 1;
constexpr uint16_t kTagSetBackgroundColor = 9;
constexpr uint16_t kTagDoAction = 12;
constexpr uint16_t kTagDefineSprite = 39;
constexpr uint16_t kTagExportAssets = 56;
constexpr uint16_t kTagDoInitAction = 59;
constexpr uint16_t kTagFileAttributes = 69;

void WriteTag(std::vector<uint8_t>& out, uint16_t code, const std::vector<uint8_t>& body)
{
    As2ByteWriter writer(out);
    if (body.size() < 63) {
        writer.U16(static_cast<uint16_t>((code << 6) | body.size()));
    } else {
        writer.U16(static_cast<uint16_t>((code << 6) | 63));
        writer.U32(static_cast<uint32_t>(body.size()));
    }
    writer.Bytes(body);
}

// The stage rectangle: a 5-bit field width, then xmin, xmax, ymin, ymax in twips.
void WriteRect(std::vector<uint8_t>& out, int32_t xmax, int32_t ymax)
{
    int bits = 1;
    while ((std::max(xmax, ymax) >> (bits - 1)) != 0)
        ++bits; // signed fields: one bit more than the magnitude needs
    uint64_t accumulator = 0;
    int filled = 0;
    auto put = [&](uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            accumulator = (accumulator << 1) | ((value >> i) & 1u);
            if (++filled == 8) {
                out.push_back(static_cast<uint8_t>(accumulator));
                accumulator = 0;
                filled = 0;
            }
        }
    };
    put(static_cast<uint32_t>(bits), 5);
    put(0, bits);
    put(static_cast<uint32_t>(xmax), bits);
    put(0, bits);
    put(static_cast<uint32_t>(ymax), bits);
    if (filled)
        out.push_back(static_cast<uint8_t>(accumulator << (8 - filled)));
}

} // namespace

std::vector<uint8_t> As2WriteMovie(const As2CompiledScript& script, const As2MovieOptions& options)
{
    std::vector<uint8_t> body;
    WriteRect(body, options.width * 20, options.height * 20);
    As2ByteWriter header(body);
    header.U16(static_cast<uint16_t>(std::lround(options.fps * 256.0))); // 8.8 fixed point
    header.U16(static_cast<uint16_t>(options.frames));

    if (options.swfVersion >= 8) {
        std::vector<uint8_t> attributes;
        As2ByteWriter(attributes).U32(0);
        WriteTag(body, kTagFileAttributes, attributes);
    }
    WriteTag(body, kTagSetBackgroundColor,
             {static_cast<uint8_t>(options.background >> 16), static_cast<uint8_t>(options.background >> 8),
              static_cast<uint8_t>(options.background)});

    uint16_t id = 1;
    for (const As2ClassBlock& block : script.classes) {
        std::vector<uint8_t> sprite;
        As2ByteWriter spriteWriter(sprite);
        spriteWriter.U16(id);
        spriteWriter.U16(1);
        WriteTag(sprite, kTagShowFrame, {});
        WriteTag(sprite, kTagEnd, {});
        WriteTag(body, kTagDefineSprite, sprite);

        std::vector<uint8_t> exports;
        As2ByteWriter exportWriter(exports);
        exportWriter.U16(1);
        exportWriter.U16(id);
        exportWriter.CString("__Packages." + block.fullName);
        WriteTag(body, kTagExportAssets, exports);

        std::vector<uint8_t> init;
        As2ByteWriter initWriter(init);
        initWriter.U16(id);
        initWriter.Bytes(block.actions);
        WriteTag(body, kTagDoInitAction, init);
        ++id;
    }
    WriteTag(body, kTagDoAction, script.frameActions);
    for (int frame = 0; frame < options.frames; ++frame)
        WriteTag(body, kTagShowFrame, {});
    WriteTag(body, kTagEnd, {});

    std::vector<uint8_t> movie;
    As2ByteWriter writer(movie);
    writer.U8('F');
    writer.U8('W');
    writer.U8('S');
    writer.U8(static_cast<uint8_t>(options.swfVersion));
    writer.U32(static_cast<uint32_t>(8 + body.size()));
    writer.Bytes(body);
    return movie;
}

} // namespace kvtools
