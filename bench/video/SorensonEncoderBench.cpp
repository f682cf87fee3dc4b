// Our Sorenson Spark encoder against libavcodec's FLV1 encoder: the same 320 x 240 clip at the same
// target bit rate, frames per second of encoding, and the luma PSNR and bit rate of what comes out
// (both streams decoded by libavcodec's FLV1 decoder).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "media/video/KVRenderCodecSorensonEncoder.h"
#include "platform/mediaio/PictureConverter.h"
#include "platform/mediaio/VideoDecoder.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 30;
constexpr int kFrameRate = 15;
constexpr int kKeyFrameInterval = 15;
constexpr int kBitRate = 300000;

uint32_t Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

uint8_t Clamp(double v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Detailed texture panning 2 pixels right and 1 down a frame, with a disc crossing it. Upright
// 24-bit surfaces (first stored row on top), blue first.
struct Clip {
    std::vector<std::unique_ptr<KVMemoryDIB>> surfaces;
    std::vector<std::vector<uint8_t>> luma;   // each frame's Y plane through the converter

    Clip()
    {
        kvp::PictureConverter converter;
        for (int frame = 0; frame < kFrames; ++frame) {
            auto surface = std::make_unique<KVMemoryDIB>();
            surface->Create(kWidth, kHeight, 24);
            std::vector<uint8_t> packed(size_t(kWidth) * kHeight * 3);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const int u = x - 2 * frame;
                    const int v = y - frame;
                    const double wave = 50 * std::sin(u * 0.21) * std::cos(v * 0.17) + 30 * std::sin((u + v) * 0.05);
                    const int grain = int(Hash(u, v) & 15) - 8;
                    double r = 128 + wave + grain, g = 110 + 0.7 * wave + grain, b = 150 - 0.5 * wave + grain;
                    const double dx = x - (30 + 8.0 * frame), dy = y - 120.0;
                    if (dx * dx + dy * dy < 900) {
                        r = 240;
                        g = 60;
                        b = 50;
                    }
                    uint8_t* p = packed.data() + (size_t(y) * kWidth + x) * 3;
                    p[0] = Clamp(b);
                    p[1] = Clamp(g);
                    p[2] = Clamp(r);
                }
            for (int y = 0; y < kHeight; ++y)
                std::memcpy(surface->GetStoredScanLine(y), packed.data() + size_t(y) * kWidth * 3, size_t(kWidth) * 3);
            std::vector<uint8_t> yPlane(size_t(kWidth) * kHeight), cb(yPlane.size() / 4), cr(yPlane.size() / 4);
            converter.ToYUV420(packed.data(), kWidth * 3, kvp::PackedLayout::BGR24, kWidth, kHeight, yPlane.data(),
                               kWidth, cb.data(), cr.data(), kWidth / 2);
            surfaces.push_back(std::move(surface));
            luma.push_back(std::move(yPlane));
        }
    }
};

const Clip& TheClip()
{
    static const Clip clip;
    return clip;
}

// Mean luma PSNR of the decoded packets against the clip, and their bit rate.
void Report(benchmark::State& state, const std::vector<std::vector<uint8_t>>& packets)
{
    const Clip& clip = TheClip();
    kvp::VideoDecoder decoder;
    decoder.Open(kvp::VideoCodec::SorensonH263, 0, 0, true);
    double psnrSum = 0;
    size_t bytes = 0;
    for (size_t n = 0; n < packets.size() && n < clip.luma.size(); ++n) {
        bytes += packets[n].size();
        if (decoder.Decode(packets[n].data(), packets[n].size()) != kvp::VideoDecoder::Result::Picture) {
            state.SkipWithError("a picture did not decode");
            return;
        }
        double squared = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double d = double(clip.luma[n][size_t(y) * kWidth + x]) -
                                 decoder.GetPlane(0)[size_t(y) * decoder.GetPlaneStride(0) + x];
                squared += d * d;
            }
        psnrSum += 10 * std::log10(255.0 * 255.0 / std::max(squared / (kWidth * kHeight), 1e-9));
    }
    state.counters["psnr_db"] = psnrSum / double(packets.size());
    state.counters["kbit_s"] = bytes * 8.0 * kFrameRate / double(packets.size()) / 1000.0;
    state.counters["fps"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

std::vector<std::vector<uint8_t>> EncodeWithOurs()
{
    const Clip& clip = TheClip();
    std::vector<std::vector<uint8_t>> packets;
    KVRenderCodecSorensonEncoder encoder(kFrameRate, false, true);
    encoder.SetQuantizer(4);
    encoder.SetKeyFrameInterval(kKeyFrameInterval);
    encoder.SetTargetBitRate(kBitRate);
    encoder.SetSize(kWidth, kHeight);
    encoder.Open();
    for (const auto& surface : clip.surfaces) {
        KVMemoryFile output;
        encoder.EncodeFrame(surface.get(), output);
        std::vector<uint8_t> bytes(static_cast<size_t>(output.GetLength()));
        output.Seek(0, KVFile::begin);
        output.Read(bytes.data(), bytes.size());
        packets.push_back(std::move(bytes));
    }
    return packets;
}

std::vector<std::vector<uint8_t>> EncodeWithLibavcodec(const AVCodec* codec, int64_t bitRate)
{
    const Clip& clip = TheClip();
    std::vector<std::vector<uint8_t>> packets;
    kvp::PictureConverter converter;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = kWidth;
    context->height = kHeight;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1, kFrameRate};
    context->framerate = AVRational{kFrameRate, 1};
    context->gop_size = kKeyFrameInterval;
    context->max_b_frames = 0;
    context->bit_rate = bitRate;
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVFrame* frame = av_frame_alloc();
    frame->width = kWidth;
    frame->height = kHeight;
    frame->format = AV_PIX_FMT_YUV420P;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    std::vector<uint8_t> packed(size_t(kWidth) * kHeight * 3);
    for (int n = 0; n <= kFrames; ++n) {
        if (n < kFrames) {
            // The same input as ours: the surface's rows through the same converter.
            for (int y = 0; y < kHeight; ++y)
                std::memcpy(packed.data() + size_t(y) * kWidth * 3, clip.surfaces[n]->GetStoredScanLine(y),
                            size_t(kWidth) * 3);
            av_frame_make_writable(frame);
            converter.ToYUV420(packed.data(), kWidth * 3, kvp::PackedLayout::BGR24, kWidth, kHeight, frame->data[0],
                               frame->linesize[0], frame->data[1], frame->data[2], frame->linesize[1]);
            frame->pts = n;
        }
        avcodec_send_frame(context, n < kFrames ? frame : nullptr);
        while (avcodec_receive_packet(context, packet) == 0) {
            packets.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return packets;
}

size_t TotalBytes(const std::vector<std::vector<uint8_t>>& packets)
{
    size_t total = 0;
    for (const auto& p : packets)
        total += p.size();
    return total;
}

void BM_OurSorensonEncoder(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> packets;
    for (auto _ : state)
        packets = EncodeWithOurs();
    Report(state, packets);
}
BENCHMARK(BM_OurSorensonEncoder)->Unit(benchmark::kMillisecond);

void BM_LibavcodecFlvEncoder(benchmark::State& state)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
    if (!codec) {
        state.SkipWithError("no FLV1 encoder");
        return;
    }
    // Its rate control misses a short clip's target differently from ours: set its target so that
    // it spends the bytes ours spent, then compare quality at that equal rate.
    const double wanted = double(TotalBytes(EncodeWithOurs()));
    double low = 0.2 * kBitRate;
    double high = 2.0 * kBitRate;
    for (int step = 0; step < 12; ++step) {
        const double middle = (low + high) / 2;
        if (double(TotalBytes(EncodeWithLibavcodec(codec, int64_t(middle)))) > wanted)
            high = middle;
        else
            low = middle;
    }
    const int64_t bitRate = int64_t(low);
    std::vector<std::vector<uint8_t>> packets;
    for (auto _ : state)
        packets = EncodeWithLibavcodec(codec, bitRate);
    state.counters["target_kbit_s"] = double(bitRate) / 1000.0;
    Report(state, packets);
}
BENCHMARK(BM_LibavcodecFlvEncoder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
