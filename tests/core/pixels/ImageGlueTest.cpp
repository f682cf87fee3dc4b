// Image-library glue: encoding and decoding through memory and files, scaled copies, PDF pages,
// and broken input that must fail with a library severity instead of crashing.
#include "core/pixels/KVImageLibrary.h"
#include "core/pixels/KVMemoryDIB.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/file/KVFile.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<uint8_t> Encode(KVMemoryDIB& dib, const char16_t* format)
{
    KVMemoryFile file;
    if (!dib.SaveToMemory(file, format, false))
        return {};
    std::vector<uint8_t> bytes(file.GetLength());
    file.Seek(0, KVFile::begin);
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

KVString Native(const std::filesystem::path& path) { return KVString::FromUtf8(path.string()); }

// Two opaque colours on the left, a half-transparent column on the right.
void Sample(KVMemoryDIB& dib)
{
    EXPECT_TRUE(dib.Create(3, 2, 32));
    dib.Fill(0xFF2040C0);
    std::memcpy(dib.GetScanLine(0), "\x10\x20\x30\xFF", 4);
    std::memcpy(dib.GetScanLine(1) + 8, "\x40\x50\x60\x80", 4);
    dib.UpdateTransparency();
}

void Put32BE(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// A PNG signature and IHDR chunk with a correct CRC for the given size, and nothing after it.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Put32BE(png, 13);
    const size_t chunk = png.size();
    png.insert(png.end(), {'I', 'H', 'D', 'R'});
    Put32BE(png, width);
    Put32BE(png, height);
    png.insert(png.end(), {8, 6, 0, 0, 0});
    Put32BE(png, static_cast<uint32_t>(crc32(0, png.data() + chunk, static_cast<uInt>(png.size() - chunk))));
    return png;
}

} // namespace

TEST(ImageGlue, LosslessFormatsRoundTripWithAlpha)
{
    KVMemoryDIB source;
    Sample(source);
    for (const char16_t* format : {u"png", u"BMP", u"tiff"}) {
        const std::vector<uint8_t> bytes = Encode(source, format);
        ASSERT_FALSE(bytes.empty()) << KVString(format).ToUtf8();
        KVMemoryDIB loaded;
        int status = -1;
        ASSERT_TRUE(loaded.LoadFromMemory(bytes.data(), bytes.size(), &status, nullptr, nullptr, true));
        EXPECT_EQ(status, 0);
        ASSERT_EQ(loaded.GetBitCount(), 32);
        ASSERT_EQ(loaded.GetWidth(), 3);
        EXPECT_EQ(std::memcmp(loaded.GetBits(), source.GetBits(), source.GetImageSize()), 0)
            << KVString(format).ToUtf8();
        EXPECT_TRUE(loaded.HasTransparency());
    }
}

TEST(ImageGlue, JpegAndFlip)
{
    KVMemoryDIB source;
    ASSERT_TRUE(source.Create(16, 8, 24));
    for (int32_t y = 0; y < 8; ++y)
        std::memset(source.GetScanLine(y), y < 4 ? 0 : 250, source.GetStride());
    KVMemoryFile file;
    ASSERT_TRUE(source.SaveToMemory(file, u"jpeg", true));
    std::vector<uint8_t> bytes(file.GetLength());
    file.Seek(0, KVFile::begin);
    file.Read(bytes.data(), bytes.size());
    KVMemoryDIB loaded;
    ASSERT_TRUE(loaded.LoadFromMemory(bytes.data(), bytes.size(), nullptr, nullptr, nullptr));
    EXPECT_EQ(loaded.GetBitCount(), 24);
    // Flipped on the way out: the bright half is now on top.
    EXPECT_GT(loaded.GetScanLine(0)[0], 200);
    EXPECT_LT(loaded.GetScanLine(7)[0], 50);
}

TEST(ImageGlue, OneAndFourComponentJpeg)
{
    struct Case {
        const char* file;
        int red;
        int green;
        int blue;
    };
    for (const Case& c : {Case{"cmyk.jpg", 200, 40, 10}, Case{"gray.jpg", 60, 60, 60}}) {
        KVMemoryDIB dib;
        int status = -1;
        ASSERT_TRUE(dib.LoadFromFile(KVString::FromUtf8(std::string(OW_PIXELS_DATA_DIR "/") + c.file), &status,
                                     nullptr, nullptr))
            << c.file;
        ASSERT_EQ(dib.GetWidth(), 8);
        ASSERT_EQ(dib.GetHeight(), 6);
        const uint8_t* p = dib.GetScanLine(3) + 3 * 4;
        EXPECT_NEAR(p[2], c.red, 12) << c.file;
        EXPECT_NEAR(p[1], c.green, 12) << c.file;
        EXPECT_NEAR(p[0], c.blue, 12) << c.file;
    }
}

TEST(ImageGlue, BrokenInputFailsWithASeverity)
{
    KVMemoryDIB source;
    Sample(source);
    const std::vector<uint8_t> png = Encode(source, u"PNG");
    KVMemoryDIB big;
    ASSERT_TRUE(big.Create(40, 40, 24));
    const std::vector<uint8_t> jpeg = Encode(big, u"JPG");
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());

    std::vector<uint8_t> jpegClaimingPng = jpeg;
    std::memcpy(jpegClaimingPng.data(), "\x89PNG\r\n\x1A\n", 8);
    std::vector<uint8_t> bmpClaim = {'B', 'M'};
    bmpClaim.insert(bmpClaim.end(), png.begin(), png.end());
    const std::string pdf = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + 40)},
        {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 3)},
        {"jpeg claiming png", jpegClaimingPng},
        {"bmp signature over png", bmpClaim},
        {"huge png", PngHeaderOnly(100000, 100000)},
        {"pdf is not read", std::vector<uint8_t>(pdf.begin(), pdf.end())},
    };
    for (const auto& [name, bytes] : cases) {
        KVMemoryDIB dib;
    Sample(dib);
        int status = 0;
        KVString reason;
        KVString description;
        EXPECT_FALSE(dib.LoadFromMemory(bytes.data(), bytes.size(), &status, &reason, &description)) << name;
        EXPECT_GE(status, 400) << name;
        EXPECT_FALSE(reason.IsEmpty()) << name;
    }

    KVMemoryDIB dib;
    int status = 0;
    EXPECT_FALSE(dib.LoadFromFile(u"/nonexistent/picture.png", &status, nullptr, nullptr));
    EXPECT_GE(status, 400);
}

TEST(ImageGlue, FilesAreWrittenWhole)
{
    kvtest::TempDir dir;
    KVMemoryDIB source;
    Sample(source);
    const auto path = dir / "picture.png";
    ASSERT_TRUE(source.SaveToFile(Native(path), u"png", false));
    KVMemoryDIB loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Native(path), nullptr, nullptr, nullptr));
    EXPECT_EQ(std::memcmp(loaded.GetBits(), source.GetBits(), source.GetImageSize()), 0);

    // Library syntax in a path is only a name here.
    const auto odd = dir / "png:odd[0].png";
    ASSERT_TRUE(source.SaveToFile(Native(odd), u"png", false));
    EXPECT_TRUE(std::filesystem::exists(odd));

    // A format the program does not write fails and leaves nothing behind.
    const auto refused = dir / "refused.svg";
    EXPECT_FALSE(source.SaveToFile(Native(refused), u"SVG", false));
    EXPECT_FALSE(std::filesystem::exists(refused));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(ImageGlue, ScaledCopyKeepsAspectAndPads)
{
    KVMemoryDIB source;
    ASSERT_TRUE(source.Create(400, 200, 32));
    source.Fill(0xFF0000FF);
    auto padded = source.CreateScaledCopy(100, 100, true, false, true, 0x80FFFFFF, KVMemoryDIB::kFilterTriangle);
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->GetWidth(), 100);
    EXPECT_EQ(padded->GetHeight(), 100);
    const uint8_t* top = padded->GetScanLine(10) + 4 * 50;
    EXPECT_EQ(std::vector<uint8_t>(top, top + 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x80}));
    const uint8_t* band = padded->GetScanLine(50) + 4 * 50;
    EXPECT_EQ(std::vector<uint8_t>(band, band + 4), (std::vector<uint8_t>{0xFF, 0, 0, 0xFF}));
    EXPECT_EQ(padded->GetScanLine(24)[3], 0x80);
    EXPECT_EQ(padded->GetScanLine(25)[3], 0xFF);
    EXPECT_EQ(padded->GetScanLine(74)[3], 0xFF);
    EXPECT_EQ(padded->GetScanLine(75)[3], 0x80);
    EXPECT_TRUE(padded->HasTransparency());

    auto unpadded = source.CreateScaledCopy(0, 50, true, false, false, 0, KVMemoryDIB::kFilterTriangle);
    ASSERT_TRUE(unpadded);
    EXPECT_EQ(unpadded->GetWidth(), 100);
    EXPECT_EQ(source.CreateScaledCopy(0, 0, true, false, false, 0, 3), nullptr);

    auto doubled = source.CreateScaledByFactor(0.5, false);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->GetWidth(), 200);
    EXPECT_EQ(doubled->GetHeight(), 100);

    KVMemoryDIB target;
    target.ScaleFrom(source, 50, 50, true, false, true, 0xFF000000, KVMemoryDIB::kFilterTriangle);
    EXPECT_EQ(target.GetWidth(), 50);
    EXPECT_EQ(target.GetScanLine(0)[0], 0);      // background
    EXPECT_EQ(target.GetScanLine(25)[0], 0xFF);  // picture band from row 12.5
    EXPECT_FALSE(target.HasTransparency());
}

TEST(ImageGlue, PdfPagesAreWrittenFromAList)
{
    kvtest::TempDir dir;
    KVMemoryDIB page;
    Sample(page);
    KVLibraryImage* first = page.CreateImage(false, true);
    KVLibraryImage* second = page.CreateImage(false, true);
    ASSERT_TRUE(first && second);
    AppendImageToList(first, second);
    const auto path = dir / "pages.pdf";
    EXPECT_TRUE(WriteImageList(Native(path), first, 612, 792, 90, u"pdf"));
    FreeImageChain(first);
    const std::vector<uint8_t> bytes = ReadFile(path.string());
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
    EXPECT_FALSE(WriteImageList(Native(path), nullptr, 1, 1, 90, u"PDF"));
}

TEST(ImageGlue, PdfPagesHaveTheirStatedSizeAndTitle)
{
    kvtest::TempDir dir;
    KVMemoryDIB page;
    Sample(page);
    std::string accents;
    for (int i = 0; i < 150; ++i)
        accents += "\xC3\xA9";  // 300 bytes of 'é': cut on a character
    const struct {
        std::u16string title;
        std::string shown;
    } cases[] = {
        {u"Harbour (Spring) Tour", "Harbour (Spring) Tour"},
        {u"K\u00fcste/Nord: 1", "K\xC3\xBCste_Nord_ 1"},  // no path or prefix comes from a title
        {std::u16string(150, u'\u00e9'), accents.substr(0, 200)},
    };
    for (const auto& c : cases) {
        KVLibraryImage* first = page.CreateImage(false, true);
        ASSERT_NE(first, nullptr);
        const auto path = dir / "titled.pdf";
        EXPECT_TRUE(WriteImageList(Native(path), first, 576, 432, 90, u"PDF", KVString(c.title.c_str())));
        FreeImageChain(first);
        std::string info;
        if (std::FILE* pipe = ::popen(("pdfinfo '" + path.string() + "' 2>&1").c_str(), "r")) {
            char buffer[512];
            while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
                info.append(buffer, count);
            ::pclose(pipe);
        }
        EXPECT_NE(info.find("Title:           " + c.shown + "\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Page size:       576 x 432 pts"), std::string::npos) << info;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "nothing left beside it";
    }
}
