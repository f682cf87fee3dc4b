// WriteWaveFile: a RIFF header, the fmt chunk and the data chunk, written field by field.
#include "tools/swfplay/WaveFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "media/sound/KVSoundFormat.h"

namespace kvtools {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool WriteWaveFile(const std::string& path, uint32_t format, const std::vector<uint8_t>& samples, std::string& error)
{
    // The data chunk is padded to an even length; sizes are 32-bit.
    if (samples.size() > 0xFFFFFF00u) {
        error = "sound too long for a WAVE file";
        return false;
    }
    const auto dataSize = static_cast<uint32_t>(samples.size());
    const uint32_t padded = dataSize + (dataSize & 1);
    const auto channels = static_cast<uint32_t>(kvsound::Channels(format));
    const auto rate = static_cast<uint32_t>(kvsound::Rate(format));
    const uint32_t bits = kvsound::Is16Bit(format) ? 16 : 8;
    const uint32_t blockAlign = channels * bits / 8;

    std::vector<uint8_t> header;
    PutTag(header, "RIFF");
    Put32(header, 4 + 8 + 16 + 8 + padded);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    Put32(header, 16);
    Put16(header, 1);  // PCM
    Put16(header, channels);
    Put32(header, rate);
    Put32(header, rate * blockAlign);
    Put16(header, blockAlign);
    Put16(header, bits);
    PutTag(header, "data");
    Put32(header, dataSize);

    // Written beside the target and renamed over it, so a failure leaves no half-written file.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
        if (dataSize & 1)
            out.put('\0');
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "cannot write " + path;
            return false;
        }
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        std::filesystem::remove(temporary, renameError);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace kvtools
