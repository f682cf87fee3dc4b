// The Sorenson Spark video encoder: baseline H.263 pictures with the Sorenson picture header and
// escape codes, full-search motion estimation and row-wise rate control.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mediaio/InverseTransform.h"
#include "platform/mediaio/PictureConverter.h"

class KVArchive;
class KVMemoryDIB;
class KVMemoryFile;

class KVRenderCodecSorensonEncoder {
public:
    static constexpr int kSearchRange = 15;
    static constexpr int kVersion = 1;
    // Larger pictures are refused: the header holds 16 bits, and memory must stay sane.
    static constexpr int kMaxDimension = 8192;

    enum PictureType : int { kIntra = 0, kInter = 1 };
    enum MacroblockMode : uint8_t { kModeInter = 0, kModeInterQ = 1, kModeInter4V = 2, kModeIntra = 3, kModeIntraQ = 4 };

    // One motion-table entry; vectors in luma pixels plus half-pixel offsets -1, 0, +1.
    struct MotionEntry {
        int16_t x = 0;
        int16_t y = 0;
        int8_t halfX = 0;
        int8_t halfY = 0;
        uint8_t mode = kModeIntra;
        int32_t sad = 0;
    };
    static constexpr int16_t kUnavailable = 999;

    // The audio and video flags do not change the pictures.
    KVRenderCodecSorensonEncoder(int frameRate, bool audio, bool video);
    KVRenderCodecSorensonEncoder(const KVRenderCodecSorensonEncoder&) = delete;
    KVRenderCodecSorensonEncoder& operator=(const KVRenderCodecSorensonEncoder&) = delete;
    ~KVRenderCodecSorensonEncoder();

    // Clamps to 1..31 and switches rate control off.
    void SetQuantizer(int quantizer);
    // Settings made after SetQuantizer and before Open. An interval below 1 makes every picture intra.
    void SetKeyFrameInterval(int interval) { m_keyFrameInterval = interval; }
    void SetTargetBitRate(int bitsPerSecond) { m_targetBitRate = bitsPerSecond; }
    void SetSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }

    // False when the size is 0, negative or above kMaxDimension, or memory cannot be had.
    bool Open();
    // Encodes one picture into the output (appended at its position). The surface holds 24 or
    // 32 bits a pixel as blue, green, red (alpha ignored), is exactly width x height, and is upright:
    // its first stored row is the picture's top row. False for a missing or unsuitable surface or
    // an encoder that is not open; nothing is written then.
    bool EncodeFrame(const KVMemoryDIB* surface, KVMemoryFile& output);
    void Close();
    bool IsOpen() const { return !m_motion.empty(); }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPaddedWidth() const { return m_paddedWidth; }
    int GetPaddedHeight() const { return m_paddedHeight; }
    int GetMacroblockColumns() const { return m_mbColumns; }
    int GetMacroblockRows() const { return m_mbRows; }
    int GetKeyFrameInterval() const { return m_keyFrameInterval; }
    int GetTargetBitRate() const { return m_targetBitRate; }
    int GetQuantizer() const { return m_quantizer; }
    int GetPictureNumber() const { return m_pictureNumber; }
    int GetPictureType() const { return m_pictureType; }
    double GetMeanQuantizer() const { return m_meanQuantizer; }
    double GetLastSizeMeasure() const { return m_lastSizeMeasure; }
    double GetTotalSizeMeasure() const { return m_totalSizeMeasure; }
    int GetInterCount() const { return m_interCount; }
    int GetIntraCount() const { return m_intraCount; }
    // The last picture as the decoder rebuilds it: plane 0 Y (padded width x padded height),
    // 1 Cb and 2 Cr (half each way); rows of the plane's width.
    const uint8_t* GetReconstruction(int plane) const;
    // The macroblock at (row, column) of the last inter picture's motion table.
    const MotionEntry& GetMotion(int row, int column) const { return Motion(row, column); }

private:
    struct Planes {
        std::vector<uint8_t> y, cb, cr;
        void Allocate(int width, int height);
        void Free();
        const uint8_t* Plane(int index) const { return index == 0 ? y.data() : index == 1 ? cb.data() : cr.data(); }
        uint8_t* Plane(int index) { return index == 0 ? y.data() : index == 1 ? cb.data() : cr.data(); }
    };

    // Source, prediction or residual samples and levels of one macroblock: blocks 0-3 luma
    // (top left, top right, bottom left, bottom right), 4 Cb, 5 Cr, each 8x8 in raster order.
    struct Macroblock {
        int samples[6][64];
        int levels[6][64];
        uint8_t prediction[6][64];
        int cbp = 0;
    };

    bool LoadSource(const KVMemoryDIB& surface);
    void WritePictureHeader(KVArchive& archive, int quantizer) const;
    void EncodeIntraPicture(KVArchive& archive);
    void EncodeInterPicture(KVArchive& archive);

    // Motion estimation and prediction.
    void PrepareMotionTable();
    void EstimateMotion(int row, int column);
    int32_t FullPelSAD(int x, int y, int dx, int dy, int32_t limit) const;
    int32_t HalfPelSAD(int x, int y, int halfX, int halfY) const;
    void Predict(int row, int column, const MotionEntry& motion, Macroblock& mb) const;
    void PredictVector(int row, int column, int& predX, int& predY) const;
    MotionEntry& Motion(int row, int column) { return m_motion[size_t(row + 1) * (m_mbColumns + 2) + (column + 1)]; }
    const MotionEntry& Motion(int row, int column) const
    {
        return m_motion[size_t(row + 1) * (m_mbColumns + 2) + (column + 1)];
    }

    // Rate control.
    void BeginRateControl();
    int RowQuantizer(uint64_t bitsSoFar, int macroblocksSoFar) const;

    // Macroblock coding.
    void LoadMacroblockSource(int row, int column, Macroblock& mb) const;
    void TransformMacroblock(Macroblock& mb, int quantizer, bool intra);
    void ReconstructMacroblock(int row, int column, Macroblock& mb, int quantizer, bool intra);

    // Settings and counters.
    int m_paddedHeight = 0;
    int m_paddedWidth = 0;
    int m_pictureNumber = 0;
    int m_frameRate = 0;
    double m_frameRateValue = 0;
    int m_keyFrameInterval = 5;
    int m_mbRows = 0;
    int m_mbColumns = 0;
    int m_searchRange = kSearchRange;
    int m_interCount = 0;
    int m_intraCount = 0;
    int m_targetBitRate = 0;
    int m_quantizer = 1;
    int m_pictureType = kIntra;
    double m_lastSizeMeasure = 0;
    double m_totalSizeMeasure = 0;
    double m_meanQuantizer = 0;
    double m_bitsPerPicture = 0;   // rate control: T of the current picture
    double m_overshoot = 0;        // rate control: O of the current picture
    uint64_t m_pictureBits = 0;    // bits of the last picture's macroblock layer
    int m_width = 0;
    int m_height = 0;

    Planes m_source;
    Planes m_reference;
    Planes m_reconstruction;
    std::vector<MotionEntry> m_motion;   // (rows + 2) x (columns + 2), a border entry on every side
    std::vector<uint8_t> m_packed;       // the input copied to the padded size
    uint8_t m_currentLuma[256] = {};
    kvp::PictureConverter m_converter;
    kvp::InverseTransform m_inverse;
};
