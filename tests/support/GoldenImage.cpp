// Golden PNGs compared by their pixels rather than their encoded bytes.
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"

namespace kvtest {
namespace {

std::vector<uint8_t> PngPixels(const std::vector<uint8_t>& png)
{
    KVMemoryDIB dib;
    if (!dib.LoadFromMemory(png.data(), png.size(), nullptr, nullptr, nullptr))
        return {};
    return std::vector<uint8_t>(dib.GetBits(), dib.GetBits() + dib.GetImageSize());
}

} // namespace

void ExpectMatchesGolden(KVMemoryDIB& output, const std::string& directory, const std::string& name)
{
    KVMemoryFile file;
    ASSERT_TRUE(output.SaveToMemory(file, u"PNG", false));
    std::vector<uint8_t> png(file.GetLength());
    file.Seek(0, KVFile::begin);
    file.Read(png.data(), static_cast<uint32_t>(png.size()));
    const std::string path = directory + "/" + name;
    if (std::getenv("OW_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(golden.empty()) << "missing golden image " << path;
    EXPECT_EQ(PngPixels(png), PngPixels(golden)) << name;
}

} // namespace kvtest
