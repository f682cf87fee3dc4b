// Comparing a resolved pass with a golden PNG of the raster tests (OW_UPDATE_GOLDEN rewrites it).
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "player/raster/KVRasterizer.h"

namespace kvtest {

inline std::vector<uint8_t> GoldenPixels(const std::vector<uint8_t>& png)
{
    KVMemoryDIB dib;
    if (!dib.LoadFromMemory(png.data(), png.size(), nullptr, nullptr, nullptr))
        return {};
    return std::vector<uint8_t>(dib.GetBits(), dib.GetBits() + dib.GetImageSize());
}

inline void ExpectGolden(KVRasterizer& raster, const std::string& name)
{
    KVMemoryFile file;
    ASSERT_TRUE(raster.GetOutput().SaveToMemory(file, u"PNG", false));
    std::vector<uint8_t> png(file.GetLength());
    file.Seek(0, KVFile::begin);
    file.Read(png.data(), static_cast<uint32_t>(png.size()));
    const std::string path = std::string(OW_RASTER_GOLDEN_DIR "/") + name;
    if (std::getenv("OW_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(golden.empty()) << "missing golden image " << path;
    EXPECT_EQ(GoldenPixels(png), GoldenPixels(golden)) << name;
}

} // namespace kvtest
