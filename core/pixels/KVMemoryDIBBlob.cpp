// KVMemoryDIB: the stored record of documents ("BM", sizes, the zlib stream of header and pixels).
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "core/file/KVArchive.h"
#include "core/file/KVLittleEndian.h"
#include "core/object/KVException.h"
#include "core/pixels/KVMemoryDIB.h"

namespace {

constexpr uint16_t kBlobMagic = 0x4D42;   // "BM"
constexpr size_t kFileHeaderSize = 14;
// Deflate never expands less than this, so a stored size beyond it cannot be real.
constexpr uint64_t kMaxInflateRatio = 1032;

void WriteFileHeader(uint8_t* out, uint32_t total, uint32_t offset)
{
    KVPutU16(out, kBlobMagic);
    KVPutU32(out + 2, total);
    KVPutU16(out + 6, 0);
    KVPutU16(out + 8, 0);
    KVPutU32(out + 10, offset);
}

} // namespace

std::vector<uint8_t> KVMemoryDIB::EncodeBlob(bool compress) const
{
    if (!IsValid())
        return {};
    const size_t headerSize = m_info->GetSize();
    const size_t imageSize = GetImageSize();
    const uint64_t total = kFileHeaderSize + headerSize + imageSize;
    if (total > kMaxImageSize)
        return {};
    std::vector<uint8_t> plain(headerSize + imageSize);
    m_info->WriteTo(plain.data());
    std::memcpy(plain.data() + headerSize, m_bits, imageSize);

    std::vector<uint8_t> blob;
    if (!compress) {
        blob.resize(kFileHeaderSize);
        blob.insert(blob.end(), plain.begin(), plain.end());
    } else {
        uLongf capacity = static_cast<uLongf>(
            std::max<uint64_t>(total * 110 / 100 + 12, compressBound(static_cast<uLong>(plain.size()))));
        blob.resize(kFileHeaderSize + capacity);
        if (compress2(blob.data() + kFileHeaderSize, &capacity, plain.data(), static_cast<uLong>(plain.size()),
                      Z_DEFAULT_COMPRESSION) != Z_OK)
            return {};
        blob.resize(kFileHeaderSize + capacity);
    }
    WriteFileHeader(blob.data(), static_cast<uint32_t>(total), static_cast<uint32_t>(kFileHeaderSize + headerSize));
    return blob;
}

bool KVMemoryDIB::DecodeBlob(const uint8_t* blob, size_t size)
{
    if (!blob || size <= kFileHeaderSize || KVGetU16(blob) != kBlobMagic)
        return false;
    const uint32_t total = KVGetU32(blob + 2);
    const uint32_t offset = KVGetU32(blob + 10);
    if (offset < kFileHeaderSize + KVBitmapInfoHeader::kSize || total < offset ||
        total - kFileHeaderSize > (size - kFileHeaderSize) * kMaxInflateRatio + 64)
        return false;
    const size_t headerSize = offset - kFileHeaderSize;
    std::unique_ptr<uint8_t[]> plain(new (std::nothrow) uint8_t[total - kFileHeaderSize]);
    if (!plain)
        return false;
    uLongf plainSize = total - kFileHeaderSize;
    if (uncompress(plain.get(), &plainSize, blob + kFileHeaderSize, static_cast<uLong>(size - kFileHeaderSize)) !=
        Z_OK)
        return false;

    auto info = std::make_unique<KVBitmapInfo>();
    if (!KVBitmapInfo::ReadFrom(plain.get(), std::min<size_t>(headerSize, plainSize), *info) ||
        info->GetSize() != headerSize)
        return false;
    const KVBitmapInfoHeader& h = info->header;
    const uint64_t imageSize = GetDIBStride(h.biBitCount, h.biWidth) * uint64_t(std::max(h.biHeight, 0));
    // Only bottom-up, uncompressed pixels whose size agrees with the header and the data.
    if (!IsValidDIBDepth(h.biBitCount) || h.biWidth <= 0 || h.biHeight <= 0 || h.biCompression != 0 ||
        h.biSizeImage != imageSize || headerSize + imageSize > plainSize)
        return false;

    Destroy();
    m_ownedInfo = std::move(info);
    m_info = m_ownedInfo.get();
    m_infoSize = static_cast<uint32_t>(headerSize);
    if (!CreateSection())
        return false;
    std::memcpy(m_bits, plain.get() + headerSize, imageSize);
    return true;
}

void KVMemoryDIB::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        const std::vector<uint8_t> blob = EncodeBlob(true);
        ar.WriteDWord(static_cast<uint32_t>(blob.size()));
        if (!blob.empty())
            ar.Write(blob.data(), blob.size());
        return;
    }
    if (ar.ReadDWord() != kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    const uint32_t length = ar.ReadDWord();
    if (length == 0) {
        Destroy();
        return;
    }
    const std::vector<uint8_t> blob = ar.ReadAllocated(length);
    DecodeBlob(blob.data(), blob.size());
}
