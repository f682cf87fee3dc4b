// KVRenderCodecSorensonEncoder: settings, picture buffers, the picture header and the intra and
// inter picture loops.
#include "media/video/KVRenderCodecSorensonEncoder.h"

#include <algorithm>
#include <cstring>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "media/video/KVH263Tables.h"
#include "media/video/KVSorensonBitstream.h"

void KVRenderCodecSorensonEncoder::Planes::Allocate(int width, int height)
{
    y.assign(size_t(width) * size_t(height), 0);
    cb.assign(size_t(width / 2) * size_t(height / 2), 128);
    cr.assign(size_t(width / 2) * size_t(height / 2), 128);
}

void KVRenderCodecSorensonEncoder::Planes::Free()
{
    y = {};
    cb = {};
    cr = {};
}

KVRenderCodecSorensonEncoder::KVRenderCodecSorensonEncoder(int frameRate, bool audio, bool video)
    : m_frameRate(frameRate), m_frameRateValue(frameRate)
{
}

KVRenderCodecSorensonEncoder::~KVRenderCodecSorensonEncoder() = default;

void KVRenderCodecSorensonEncoder::SetQuantizer(int quantizer)
{
    m_quantizer = std::clamp(quantizer, 1, 31);
    m_targetBitRate = 0;
}

bool KVRenderCodecSorensonEncoder::Open()
{
    Close();
    if (m_width <= 0 || m_height <= 0 || m_width > kMaxDimension || m_height > kMaxDimension)
        return false;
    m_lastSizeMeasure = 0;
    m_totalSizeMeasure = 0;
    m_meanQuantizer = 0;
    m_interCount = 0;
    m_intraCount = 0;
    m_pictureNumber = 0;
    m_paddedWidth = (m_width + 15) & ~15;
    m_paddedHeight = (m_height + 15) & ~15;
    m_mbColumns = m_paddedWidth / 16;
    m_mbRows = m_paddedHeight / 16;
    if (!m_inverse.IsReady())
        return false;
    m_source.Allocate(m_paddedWidth, m_paddedHeight);
    m_reconstruction.Allocate(m_paddedWidth, m_paddedHeight);
    // The table is sized to the picture, so any picture the header can describe has its entries.
    m_motion.assign(size_t(m_mbRows + 2) * size_t(m_mbColumns + 2), MotionEntry{});
    return true;
}

void KVRenderCodecSorensonEncoder::Close()
{
    m_source.Free();
    m_reference.Free();
    m_reconstruction.Free();
    m_motion = {};
    m_packed = {};
}

const uint8_t* KVRenderCodecSorensonEncoder::GetReconstruction(int plane) const
{
    if (!IsOpen() || plane < 0 || plane > 2)
        return nullptr;
    return m_reconstruction.Plane(plane);
}

bool KVRenderCodecSorensonEncoder::LoadSource(const KVMemoryDIB& surface)
{
    const int depth = surface.GetBitCount();
    if ((depth != 24 && depth != 32) || !surface.IsValid() || surface.GetWidth() != m_width ||
        surface.GetHeight() != m_height)
        return false;
    const size_t bytesPerPixel = size_t(depth / 8);
    const size_t rowBytes = bytesPerPixel * size_t(m_paddedWidth);
    // Rows and columns beyond the input stay black.
    m_packed.assign(rowBytes * size_t(m_paddedHeight), 0);
    for (int row = 0; row < m_height; ++row)
        std::memcpy(m_packed.data() + rowBytes * size_t(row), surface.GetStoredScanLine(row),
                    bytesPerPixel * size_t(m_width));
    const kvp::PackedLayout layout = depth == 24 ? kvp::PackedLayout::BGR24 : kvp::PackedLayout::BGRA32;
    return m_converter.ToYUV420(m_packed.data(), static_cast<ptrdiff_t>(rowBytes), layout, m_paddedWidth,
                                m_paddedHeight, m_source.y.data(), m_paddedWidth, m_source.cb.data(),
                                m_source.cr.data(), m_paddedWidth / 2);
}

bool KVRenderCodecSorensonEncoder::EncodeFrame(const KVMemoryDIB* surface, KVMemoryFile& output)
{
    if (!surface || !IsOpen() || !LoadSource(*surface))
        return false;
    // From the second picture on, the last reconstruction is the reference.
    if (m_pictureNumber > 0) {
        std::swap(m_reference, m_reconstruction);
        if (m_reconstruction.y.empty())
            m_reconstruction.Allocate(m_paddedWidth, m_paddedHeight);
    }
    const int interval = std::max(1, m_keyFrameInterval);
    m_pictureType = (m_pictureNumber % interval == 0) ? kIntra : kInter;

    const uint64_t start = output.GetPosition();
    double sizeMeasure = 0;
    {
        KVArchive archive(&output, KVArchive::modeStore | KVArchive::modeNoClose, true);
        if (m_pictureType == kIntra) {
            EncodeIntraPicture(archive);
        } else {
            EncodeInterPicture(archive);
        }
        archive.FlushBits();
        const uint64_t end = archive.Flush();
        sizeMeasure = static_cast<double>(m_pictureBits);
        if (m_pictureType == kIntra)
            sizeMeasure += static_cast<double>(end - start) + 11;
    }
    m_totalSizeMeasure += sizeMeasure;
    m_lastSizeMeasure = m_targetBitRate != 0 ? sizeMeasure : 0;
    ++m_pictureNumber;
    return true;
}

void KVRenderCodecSorensonEncoder::WritePictureHeader(KVArchive& archive, int quantizer) const
{
    archive.WriteBits(1, 17);   // picture start code
    archive.WriteBits(kVersion, 5);
    archive.WriteBits(m_pictureNumber <= 255 ? m_pictureNumber : 0, 8);
    archive.WriteBits(1, 3);   // custom size, 16-bit fields
    archive.WriteBits(m_width, 16);
    archive.WriteBits(m_height, 16);
    archive.WriteBits(m_pictureType, 2);
    archive.WriteBits(0, 1);   // deblocking
    archive.WriteBits(quantizer, 5);
    archive.WriteBits(0, 1);   // no extra information
}

void KVRenderCodecSorensonEncoder::EncodeIntraPicture(KVArchive& archive)
{
    const int quantizer = m_quantizer;
    WritePictureHeader(archive, quantizer);
    KVSorensonBitSink sink(archive);
    Macroblock mb;
    for (int row = 0; row < m_mbRows; ++row) {
        for (int column = 0; column < m_mbColumns; ++column) {
            LoadMacroblockSource(row, column, mb);
            TransformMacroblock(mb, quantizer, true);
            const KVVlcCode& mcbpc = H263IntraMCBPC(kModeIntra, mb.cbp & 3);
            sink.Put(mcbpc.code, mcbpc.length);
            const KVVlcCode& cbpy = H263CBPY(mb.cbp >> 2);
            sink.Put(cbpy.code, cbpy.length);
            for (int block = 0; block < 6; ++block)
                WriteSorensonBlock(sink, mb.levels[block], true);
            ReconstructMacroblock(row, column, mb, quantizer, true);
            Motion(row, column) = MotionEntry{};
        }
    }
    m_meanQuantizer = quantizer;
    m_intraCount += m_mbRows * m_mbColumns;
    m_pictureBits = sink.GetBits();
}

void KVRenderCodecSorensonEncoder::EncodeInterPicture(KVArchive& archive)
{
    PrepareMotionTable();
    for (int row = 0; row < m_mbRows; ++row)
        for (int column = 0; column < m_mbColumns; ++column)
            EstimateMotion(row, column);
    if (m_targetBitRate != 0)
        BeginRateControl();

    KVSorensonBitSink sink(archive);
    Macroblock mb;
    int current = m_quantizer;
    int64_t quantizerSum = 0;
    for (int row = 0; row < m_mbRows; ++row) {
        const int coded = row * m_mbColumns;
        const int rowQuantizer = m_targetBitRate != 0 ? RowQuantizer(sink.GetBits(), coded) : m_quantizer;
        if (row == 0) {
            m_quantizer = rowQuantizer;
            current = rowQuantizer;
            WritePictureHeader(archive, rowQuantizer);
        }
        for (int column = 0; column < m_mbColumns; ++column) {
            MotionEntry& motion = Motion(row, column);
            const bool intra = motion.mode == kModeIntra || motion.mode == kModeIntraQ;
            const int d = std::clamp(rowQuantizer - current, -2, 2);
            int mode = intra ? kModeIntra : kModeInter;
            if (d != 0)
                mode = intra ? kModeIntraQ : kModeInterQ;
            const int mbQuantizer = current + d;

            if (intra) {
                LoadMacroblockSource(row, column, mb);
            } else {
                Predict(row, column, motion, mb);
                LoadMacroblockSource(row, column, mb);
                for (int block = 0; block < 6; ++block)
                    for (int i = 0; i < 64; ++i)
                        mb.samples[block][i] -= mb.prediction[block][i];
            }
            TransformMacroblock(mb, mbQuantizer, intra);
            ReconstructMacroblock(row, column, mb, mbQuantizer, intra);

            const bool zeroVector = motion.x == 0 && motion.y == 0 && motion.halfX == 0 && motion.halfY == 0;
            if (!intra && mb.cbp == 0 && zeroVector) {
                sink.Put(1, 1);   // COD: skipped; a skipped macroblock drops its DQUANT
                quantizerSum += current;
                ++m_interCount;
                continue;
            }
            sink.Put(0, 1);
            const KVVlcCode& mcbpc = H263InterMCBPC(mode, mb.cbp & 3);
            sink.Put(mcbpc.code, mcbpc.length);
            const int lumaBits = intra ? (mb.cbp >> 2) : ((mb.cbp >> 2) ^ 15);
            const KVVlcCode& cbpy = H263CBPY(lumaBits);
            sink.Put(cbpy.code, cbpy.length);
            if (mode == kModeInterQ || mode == kModeIntraQ) {
                static constexpr uint32_t kDquantCode[5] = {1, 0, 0, 2, 3};   // -2, -1, (0), +1, +2
                sink.Put(kDquantCode[d + 2], 2);
            }
            if (!intra) {
                int predX = 0;
                int predY = 0;
                PredictVector(row, column, predX, predY);
                WriteSorensonVector(sink, 2 * motion.x + motion.halfX, predX);
                WriteSorensonVector(sink, 2 * motion.y + motion.halfY, predY);
                ++m_interCount;
            } else {
                ++m_intraCount;
            }
            for (int block = 0; block < 6; ++block)
                if (intra || (mb.cbp & (32 >> block)))
                    WriteSorensonBlock(sink, mb.levels[block], intra);
            motion.mode = static_cast<uint8_t>(mode);
            current = mbQuantizer;
            quantizerSum += mbQuantizer;
        }
    }
    m_meanQuantizer = static_cast<double>(quantizerSum) / double(m_mbRows * m_mbColumns);
    m_pictureBits = sink.GetBits();
}
