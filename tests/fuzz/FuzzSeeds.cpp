// Writes the seed corpus of every fuzz target (tests/fuzz/corpus/<target>/) from the same makers the
// tests use: pictures and sounds encoded by the engine, movies and files written by its writers.
//   fuzz_seeds <corpus folder> <media fixtures folder> [a tour the program saved]
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/file/KVArchive.h"
#include "core/object/KVObject.h"
#include "core/file/KVFile.h"
#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/collections/KVObArray.h"
#include "core/collections/KVObList.h"
#include "core/collections/KVStringList.h"
#include "core/pixels/KVMemoryDIB.h"
#include "document/model/KVDocumentStreams.h"
#include "document/model/KVTourPreview.h"
#include "document/settings/KVThemeInfoRecord.h"
#include "media/video/KVRenderCodecSorensonEncoder.h"
#include "media/video/KVRenderCodecVP6.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/tags/KVRenderVideoFrame.h"
#include "swf/RegisterEngineClasses.h"
#include "swf/bitmap/KVJPEGEncoder.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/bitmap/KVRenderBitmapFromDIB.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

fs::path g_corpus;

void Seed(const char* target, const char* name, const Bytes& bytes)
{
    const fs::path folder = g_corpus / target;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         std::streamsize(bytes.size()));
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Stored(const std::function<void(KVArchive&)>& write, uint32_t mode = 0)
{
    KVMemoryFile file(1024);
    {
        KVArchive ar(&file, KVArchive::modeStore | mode);
        write(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return bytes;
}

// A small picture: two colours, a soft diagonal, and alpha falling off to the right when asked.
std::unique_ptr<KVMemoryDIB> Picture(int32_t width, int32_t height, bool alpha)
{
    auto made = std::make_unique<KVMemoryDIB>();
    KVMemoryDIB& picture = *made;
    picture.Create(width, height, alpha ? 32 : 24);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture.GetScanLine(y);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = row + (alpha ? 4 : 3) * x;
            p[0] = uint8_t(x < width / 2 ? 30 : 220);
            p[1] = uint8_t(255 * (x + y) / (width + height));
            p[2] = uint8_t(y < height / 2 ? 200 : 40);
            if (alpha)
                p[3] = uint8_t(255 - 255 * x / width);
        }
    }
    return made;
}

Bytes BitmapBytes(const KVMemoryDIB& picture, uint32_t& alphaOffset, uint16_t& kind)
{
    const std::unique_ptr<KVRenderBitmapDef> bitmap(CreateBitmapDefinition(1, nullptr, picture));
    alphaOffset = bitmap->GetAlphaOffset();
    kind = bitmap->GetKind();
    return Bytes(bitmap->GetTagData(), bitmap->GetTagData() + bitmap->GetTagLength());
}

Bytes FromBase64(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t value = alphabet.find(c);
        if (value == std::string::npos)
            break;
        bits = (bits << 6) | uint32_t(value);
        if ((count += 6) >= 8) {
            count -= 8;
            out.push_back(uint8_t(bits >> count));
        }
    }
    return out;
}

Bytes Le16(uint32_t value)
{
    return {uint8_t(value), uint8_t(value >> 8)};
}

Bytes Deflated(const Bytes& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

void BitmapSeeds()
{
    // Byte 0 picks the kind: 0 DefineBits, 1 JPEG2, 2 JPEG3, 3 Lossless, 4 Lossless2; then the split.
    uint32_t offset = 0;
    uint16_t kind = 0;
    const Bytes jpeg = BitmapBytes(*Picture(24, 16, false), offset, kind);
    Seed("fuzz_bitmap_decoders", "jpeg", Join({{1}, Le16(0), jpeg}));
    Seed("fuzz_bitmap_decoders", "jpeg-without-tables", Join({{0}, Le16(0), jpeg}));
    const Bytes withAlpha = BitmapBytes(*Picture(24, 16, true), offset, kind);
    Seed("fuzz_bitmap_decoders", "jpeg-alpha", Join({{2}, Le16(offset), withAlpha}));
    std::unique_ptr<KVMemoryDIB> png = Picture(16, 12, true);
    KVMemoryFile pngFile(1024);
    png->SaveToMemory(pngFile, KVString(u"PNG"), false);
    Bytes pngBytes(static_cast<size_t>(pngFile.GetLength()));
    pngFile.Seek(0, KVFile::begin);
    pngFile.Read(pngBytes.data(), pngBytes.size());
    Seed("fuzz_bitmap_decoders", "png-in-jpeg-record", Join({{1}, Le16(0), pngBytes}));
    // Lossless: 24-bit (format 5), colour-mapped (format 3), 15-bit (format 4).
    Bytes argb;
    for (int i = 0; i < 8 * 4; ++i)
        argb.insert(argb.end(), {0xFF, uint8_t(i * 8), uint8_t(255 - i * 8), uint8_t(i * 3)});
    Seed("fuzz_bitmap_decoders", "lossless-32bit", Join({{3}, Le16(0), {5}, Le16(8), Le16(4), Deflated(argb)}));
    Seed("fuzz_bitmap_decoders", "lossless2-32bit", Join({{4}, Le16(0), {5}, Le16(8), Le16(4), Deflated(argb)}));
    Bytes mapped = {255, 0, 0, 0, 255, 0, 0, 0, 255};  // three colours, then rows padded to 4
    for (int y = 0; y < 3; ++y)
        mapped.insert(mapped.end(), {0, 1, 2, 1, 0, 0, 0, 0});
    Seed("fuzz_bitmap_decoders", "lossless-mapped", Join({{3}, Le16(0), {3}, Le16(5), Le16(3), {2}, Deflated(mapped)}));
    Bytes mapped2 = {255, 0, 0, 128, 0, 255, 0, 255};  // two RGBA entries
    for (int y = 0; y < 2; ++y)
        mapped2.insert(mapped2.end(), {0, 1, 1, 0});
    Seed("fuzz_bitmap_decoders", "lossless2-mapped", Join({{4}, Le16(0), {3}, Le16(4), Le16(2), {1}, Deflated(mapped2)}));
    Bytes words;
    for (int i = 0; i < 6 * 2; ++i)
        words.insert(words.end(), {uint8_t(i * 21), uint8_t(i * 5)});
    Seed("fuzz_bitmap_decoders", "lossless-15bit", Join({{3}, Le16(0), {4}, Le16(6), Le16(2), Deflated(words)}));
}

void SWFSeeds()
{
    using kvtest::TestMovie;
    TestMovie movie(2);
    movie.NewSquare(1, 400, 0x3366CCFF);
    movie.GetDictionary()->AddImageSprite(*Picture(20, 10, true), KVString(u"picture"));
    KVRenderSpriteDef* clip = movie.NewSprite(2, 2);
    TestMovie::Place(clip, 0, 1, 1, "square", 100, 100);
    TestMovie::Place(movie.root, 0, 2, 1, "clip", 200, 0);
    kvtest::ActionAssembler script;
    script.Trace(kvtest::Str("hello")).Push({kvtest::Str("clip")}).Op("GetVariable").Op("Pop");
    TestMovie::Script(movie.root, 0, script);
    TestMovie::Remove(movie.root, 1, 1);
    for (const bool compress : {false, true}) {
        KVMemoryFile file(4096);
        {
            KVArchive ar(&file, KVArchive::modeSWF, false, 4096);
            KVRenderSWFFilter filter;
            filter.WriteDictionary(ar, movie.GetDictionary(), 0xFFFFFFFF, KVRect(0, 0, 8000, 6000), 12 << 8, compress,
                                   false);
            ar.Close();
        }
        Bytes bytes(static_cast<size_t>(file.GetLength()));
        file.Seek(0, KVFile::begin);
        file.Read(bytes.data(), bytes.size());
        Seed("fuzz_swf", compress ? "movie-compressed.swf" : "movie.swf", bytes);
    }
}

void ActionSeeds()
{
    using namespace kvtest;
    // Byte 0 picks the version (4 + n % 6): 4 is version 8.
    ActionAssembler body;
    body.Push({Str("a")}).Op("GetVariable").Push({Int(1)}).Op("Add2").Op("Return");
    ActionAssembler program;
    program.ConstantPool({"f", "a", "text"})
        .DefineFunction2("f", 3, 0, {{1, "a"}}, body)
        .Push({Int(41), Int(1), Str("f")})
        .Op("CallFunction")
        .Op("Trace")
        .Push({Str("text"), Str("abc")})
        .Op("SetVariable")
        .Push({Str("text")})
        .Op("GetVariable")
        .Push({Int(1), Int(1), Str("text")})
        .Op("GetVariable")
        .Push({Str("substr")})
        .Op("CallMethod")
        .Op("Trace");
    Seed("fuzz_actions", "function-and-text", Join({{4}, program.Bytes()}));
    ActionAssembler loop;
    loop.Push({Str("i"), Int(0)}).Op("SetVariable").Label("top").Push({Str("i")}).Op("GetVariable").Push({Int(5)})
        .Op("Less2").Op("Not").Branch("If", "end").Push({Str("i"), Str("i")}).Op("GetVariable").Op("Increment")
        .Op("SetVariable").Branch("Jump", "top").Label("end").Push({Int(0), Str("Array")}).Op("NewObject")
        .Op("Trace");
    Seed("fuzz_actions", "loop-and-object", Join({{1}, loop.Bytes()}));
}

void SoundSeeds(const fs::path& fixtures)
{
    // Byte 0 the format, byte 1 the frames to skip (x 64), then the sound.
    const struct {
        const char* file;
        uint8_t format;
    } sounds[] = {{"tone22k_mono.adpcm", 0x1A}, {"st11k_stereo.adpcm", 0x17}, {"tone22k_mono.mp3", 0x2A},
                  {"tone22k_mono.nelly", 0x6A}};
    for (const auto& sound : sounds) {
        Bytes bytes = ReadFile(fixtures / sound.file);
        if (bytes.size() > 4096)
            bytes.resize(4096);
        if (!bytes.empty())
            Seed("fuzz_sound_decoders", sound.file, Join({{sound.format, 0}, bytes}));
    }
    Bytes pcm;
    for (int i = 0; i < 256; ++i)
        pcm.insert(pcm.end(), {uint8_t(i * 37), uint8_t(i & 0x7F)});
    Seed("fuzz_sound_decoders", "pcm16-mono", Join({{0x3A, 0}, pcm}));
}

// A VP6 frame of 2 x 2 macroblocks: the header (key or inter frame, quantiser, version 6 with the
// loop filter signalled, macroblock rows and columns stored and shown) and range-coded bytes.
Bytes VP6Frame(bool key, uint32_t noise)
{
    Bytes frame = key ? Bytes{0x28, 0x36, 2, 2, 2, 2} : Bytes{0xA8};
    for (int i = 0; i < 96; ++i) {
        noise = noise * 1103515245u + 12345u;
        frame.push_back(uint8_t(noise >> 16));
    }
    return frame;
}

// Whether the frames decode into a picture on a 32 x 32 surface, frame by frame.
bool DecodesVP6(const std::vector<Bytes>& frames, bool alpha)
{
    KVRenderCodecVP6 codec;
    if (alpha)
        codec.SetFlags(KVRenderCodecVideo::kFlagAlpha);
    KVRenderBitmap surface;
    surface.SetSize(32, 32);
    codec.SetTarget(&surface);
    codec.Open();
    bool pictures = true;
    for (size_t n = 0; n < frames.size() && pictures; ++n) {
        KVRenderVideoFrame tag(frames[n].data(), uint32_t(frames[n].size()), 1, int32_t(n));
        KVRect changed;
        pictures = codec.Decode(changed, &tag, int32_t(n)) != KVRect::Unset();
    }
    codec.Close();
    return pictures;
}

// VP6 seeds without a VP6 encoder: a key frame and an inter frame whose range-coded bytes decode
// into pictures, picked from a fixed series of candidates so that the seeds come out the same on
// every run. The alpha form is the picture frame behind its 24-bit length, then the alpha frame.
void VP6Seeds()
{
    for (bool alpha : {false, true}) {
        bool written = false;
        for (uint32_t candidate = 1; candidate < 200 && !written; ++candidate) {
            std::vector<Bytes> frames;
            for (bool key : {true, false}) {
                Bytes picture = VP6Frame(key, candidate * 2 + (key ? 0 : 1));
                if (alpha) {
                    const Bytes mask = VP6Frame(key, candidate * 7 + (key ? 0 : 1));
                    const uint32_t length = uint32_t(picture.size());
                    picture = Join({{uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)}, picture, mask});
                }
                frames.push_back(picture);
            }
            if (!DecodesVP6(frames, alpha))
                continue;
            Bytes seed = {uint8_t(alpha ? 2 : 1), 32, 32};
            for (const Bytes& frame : frames)
                seed = Join({seed, Le16(uint32_t(frame.size())), frame});
            Seed("fuzz_video_decoders", alpha ? "vp6-alpha-2-frames" : "vp6-2-frames", seed);
            written = true;
        }
        if (!written)
            std::fprintf(stderr, "fuzz_seeds: no VP6%s candidate decodes\n", alpha ? " alpha" : "");
    }
}

void VideoSeeds()
{
    // Byte 0 the codec (0 Sorenson), the surface's width and height, then frames (16-bit length, bytes).
    KVRenderCodecSorensonEncoder encoder(12, false, true);
    encoder.SetKeyFrameInterval(3);
    encoder.SetQuantizer(8);
    encoder.SetSize(32, 24);
    Bytes seed = {0, 32, 24};
    if (encoder.Open()) {
        for (int frame = 0; frame < 4; ++frame) {
            std::unique_ptr<KVMemoryDIB> picture = Picture(32, 24, false);
            for (int32_t y = 0; y < 24; ++y)
                picture->GetScanLine(y)[3 * ((frame * 5 + y) % 32)] = 255;
            KVMemoryFile out(4096);
            if (!encoder.EncodeFrame(picture.get(), out))
                break;
            Bytes bytes(static_cast<size_t>(out.GetLength()));
            out.Seek(0, KVFile::begin);
            out.Read(bytes.data(), bytes.size());
            seed = Join({seed, Le16(uint32_t(bytes.size())), bytes});
        }
        encoder.Close();
    }
    Seed("fuzz_video_decoders", "sorenson-4-frames", seed);
    VP6Seeds();
}

void TextSeeds()
{
    auto utf16 = [](const std::u16string& text) {
        Bytes out;
        for (char16_t c : text)
            out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
        return out;
    };
    Seed("fuzz_html", "paragraphs",
         utf16(u"<p align=\"center\"><font face=\"Verdana\" size=\"14\" color=\"#FF8800\">Old <b>quay</b> &amp; "
               u"<i>harbour</i></font></p><p><a href=\"http://localhost/\" target=\"_blank\">link</a><br/>"
               u"<li>one</li><textformat indent=\"4\" leading=\"2\" tabstops=\"[10,20]\">tab</textformat></p>"));
    Seed("fuzz_html", "entities-and-junk", utf16(u"&lt;&#65;&#x42;&nbsp;<font size=\"+2\" color=\"red\">x</font><<b>"));
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // The sharing service's replies: a value, an error list, and an upload slot (base64url of
    // the bytes each inverted).
    Seed("fuzz_upload_reply", "value", text("KVServerResponse:i42Ni5o=\r\n"));
    Seed("fuzz_upload_reply", "errors", text("KVServerResponse:\r\nKVErrorsResponse:\r\nThe account is closed.\r\n"));
    std::string slot = "127.0.0.1:2121:user:secret:tour-1";
    for (char& c : slot)
        c = char(~c);
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string encoded;
    for (size_t i = 0; i < slot.size(); i += 3) {
        uint32_t n = uint32_t(uint8_t(slot[i])) << 16;
        if (i + 1 < slot.size())
            n |= uint32_t(uint8_t(slot[i + 1])) << 8;
        if (i + 2 < slot.size())
            n |= uint8_t(slot[i + 2]);
        for (size_t k = 0; k < 4; ++k)
            encoded += k <= slot.size() - i ? alphabet[(n >> (18 - 6 * k)) & 63] : '=';
    }
    Seed("fuzz_upload_reply", "slot", text("KVServerResponse:" + encoded + "\r\n"));
}

KVThemeInfoRecord ThemeRecord()
{
    KVThemeInfoRecord record;
    // Fixed ids, so that the seeds come out the same on every run.
    uint8_t id[KVUniqueID::kSize];
    for (size_t i = 0; i < sizeof id; ++i)
        id[i] = uint8_t(0x40 + i);
    record.themeId.SetBytes(id, sizeof id);
    id[0] = 0x80;
    record.secondId.SetBytes(id, sizeof id);
    record.versionMajor = 2;
    record.versionMinor = 1;
    record.build = 17;
    record.flags = KVThemeInfoRecord::kFlagListed;
    record.name = KVString(u"Harbour");
    record.designerName = KVString(u"Designer");
    record.notes = KVString(u"Notes");
    return record;
}

void ArchiveSeeds(const fs::path& corpus)
{
    // Byte 0: options (bit 0 SWF records); the rest is read as objects, strings and bit fields.
    Bytes objects = Stored([](KVArchive& ar) {
        KVObList list;
        KVObArray inner;
        KVStringList strings;
        strings.AddTail(KVString(u"one"));
        strings.AddTail(KVString(u"two"));
        list.AddTail(&inner);
        list.AddTail(&strings);
        ar.WriteObject(&list);
        ar.WriteString(KVString(u"text"));
    });
    Seed("fuzz_archive", "list-of-collections", Join({{0, 0}, objects}));
    // Found by fuzzing: a list whose second element fails to read.
    static const char kListFailsPartWay[] = "AIHo//+MjL3WBwAA//+MjL0AAAAAAAAAAADhBwAAAAAAAAEAAAAAAAAA//8BAQEAAQ==";
    Seed("fuzz_archive", "list-fails-part-way", FromBase64(kListFailsPartWay));
    (void)corpus;
    for (uint32_t version : {1u, 2u, 3u}) {
        const Bytes record = Stored([&](KVArchive& ar) { ThemeRecord().Write(ar, version); });
        Seed("fuzz_theme_info", ("record-v" + std::to_string(version)).c_str(), record);
    }
}

// A storage file of the given streams, read back as bytes.
Bytes StorageFile(const fs::path& scratch, const std::vector<std::pair<const char16_t*, Bytes>>& streams)
{
    fs::remove(scratch);
    {
        KVStorage storage;
        storage.Open(KVString::FromUtf8(scratch.string()), KVFile::modeCreate | KVFile::modeReadWrite);
        for (const auto& [name, bytes] : streams) {
            KVStreamFile stream;
            if (stream.OpenStream(&storage, KVString(name), KVFile::modeCreate | KVFile::modeReadWrite)) {
                if (!bytes.empty())
                    stream.Write(bytes.data(), bytes.size());
                stream.Close();
            }
        }
        storage.Close();
    }
    Bytes file = ReadFile(scratch);
    fs::remove(scratch);
    return file;
}

void FileSeeds()
{
    namespace S = KVDocumentStreams;
    const fs::path scratch = fs::temp_directory_path() / "ow-fuzz-seed.kvos";
    const Bytes version = Stored([](KVArchive& ar) {
        ar.WriteDWord(2);
        ar.WriteString(KVString(u"kvos"));
    });
    const Bytes theme = Stored([](KVArchive& ar) { ThemeRecord().Write(ar); });
    std::unique_ptr<KVMemoryDIB> snapshotPicture = Picture(32, 24, false);
    const Bytes snapshot = Stored([&](KVArchive& ar) { snapshotPicture->Serialize(ar); });
    Bytes big(9000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 7);
    Seed("fuzz_storage", "two-streams", StorageFile(scratch, {{u"Small", version}, {u"Large", big}}));
    Seed("fuzz_storage", "empty", StorageFile(scratch, {}));
    // The tour fuzzers: an even first byte and length-prefixed streams, or an odd one and a file.
    const Bytes skip = Le16(0xFFFF);
    Seed("fuzz_tour_file", "streams",
         Join({{0}, Le16(uint32_t(snapshot.size())), snapshot, Le16(uint32_t(theme.size())), theme, skip, skip}));
    Seed("fuzz_tour_file", "file",
         Join({{1}, StorageFile(scratch, {{S::kPreviewSnapshot, snapshot}, {S::kPresentationTheme, theme}})}));
    Seed("fuzz_document", "streams",
         Join({{0}, Le16(uint32_t(version.size())), version, Le16(uint32_t(theme.size())), theme, skip, skip, skip,
               skip, skip}));
    Seed("fuzz_document", "file",
         Join({{1}, StorageFile(scratch, {{S::kVersion, version}, {S::kPresentationTheme, theme}})}));
}

// The bytes of a stream of a storage file; nothing when it is missing.
std::optional<Bytes> StreamOf(const fs::path& file, const char16_t* name)
{
    KVStorage storage;
    if (!storage.Open(KVString::FromUtf8(file.string()), KVDocumentStreams::kReadFile))
        return std::nullopt;
    KVStreamFile stream;
    if (!stream.OpenStream(&storage, KVString(name), KVDocumentStreams::kReadStream))
        return std::nullopt;
    Bytes bytes(static_cast<size_t>(stream.GetLength()));
    if (!bytes.empty() && stream.Read(bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}

// The input form of the tour fuzzers: an even first byte, then each stream behind its 16-bit
// length (0xFFFF for a stream left out). Nothing when a stream does not fit a 16-bit length.
std::optional<Bytes> StreamsInput(const std::vector<std::optional<Bytes>>& streams)
{
    Bytes input = {0};
    for (const std::optional<Bytes>& stream : streams) {
        if (!stream) {
            input = Join({input, Le16(0xFFFF)});
            continue;
        }
        if (stream->size() >= 0xFFFF)
            return std::nullopt;
        input = Join({input, Le16(uint32_t(stream->size())), *stream});
    }
    return input;
}

// Seeds from a tour the program saved: the document fuzzer gets its streams and the whole file,
// so that it reads a real tour (theme summary, presentation and its media); the tour-file fuzzer
// gets the snapshot, the theme reference and the preview presentation, and the preview again
// stored without compression, which reaches the presentation reader without zlib.
void SavedTourSeeds(const fs::path& tour)
{
    namespace S = KVDocumentStreams;
    const auto stream = [&](const char16_t* name) { return StreamOf(tour, name); };
    const std::optional<Bytes> presentation = stream(S::kPresentation);
    const std::optional<Bytes> preview = stream(S::kPreviewPresentation);
    if (!presentation || !preview) {
        std::fprintf(stderr, "fuzz_seeds: %s is not a saved tour\n", tour.string().c_str());
        return;
    }
    const Bytes file = ReadFile(tour);
    Seed("fuzz_document", "saved-tour-file", Join({{1}, file}));
    if (const auto streams = StreamsInput({stream(S::kVersion), stream(S::kPresentationTheme),
                                          stream(S::kPresentationAsset), presentation, std::nullopt, std::nullopt,
                                          std::nullopt}))
        Seed("fuzz_document", "saved-tour-streams", *streams);
    else
        std::fprintf(stderr, "fuzz_seeds: a stream of %s is too long for the streams seed\n", tour.string().c_str());

    Seed("fuzz_tour_file", "saved-tour-file", Join({{1}, file}));
    const auto tourFileStreams = [&](const Bytes& previewRecord) {
        return StreamsInput({stream(S::kPreviewSnapshot), stream(S::kPresentationTheme), std::nullopt, previewRecord});
    };
    if (const auto streams = tourFileStreams(*preview))
        Seed("fuzz_tour_file", "saved-tour-preview", *streams);
    const Bytes payload = KVTourPreview::ReadPayload(preview->data(), preview->size());
    if (payload.empty()) {
        std::fprintf(stderr, "fuzz_seeds: the preview of %s does not read\n", tour.string().c_str());
        return;
    }
    const auto le32 = [](uint32_t value) { return Join({Le16(value & 0xFFFF), Le16(value >> 16)}); };
    const Bytes stored = Join({le32(1), le32(uint32_t(payload.size())), le32(uint32_t(payload.size())), payload});
    if (const auto streams = tourFileStreams(stored))
        Seed("fuzz_tour_file", "saved-tour-preview-uncompressed", *streams);
    else
        Seed("fuzz_tour_file", "saved-tour-preview-uncompressed",
             Join({{1}, StorageFile(fs::temp_directory_path() / "ow-fuzz-seed.kvos",
                                    {{S::kPreviewPresentation, stored}})}));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder> <media fixtures folder> [saved tour]\n");
        return 2;
    }
    RegisterCoreClasses();
    RegisterEngineClasses();
    g_corpus = argv[1];
    BitmapSeeds();
    SWFSeeds();
    ActionSeeds();
    SoundSeeds(argv[2]);
    VideoSeeds();
    TextSeeds();
    ArchiveSeeds(g_corpus);
    FileSeeds();
    if (argc == 4)
        SavedTourSeeds(argv[3]);
    return 0;
}
