// Small media files made at test time through libavformat and libavcodec: a few frames of a
// moving test picture and a fraction of a second of tone.
#pragma once

#include <string>

namespace kvtest {

struct MediaFileRecipe {
    std::string container;      // "avi", "wav", "asf", "mp4"
    std::string videoCodec;     // encoder name ("mpeg4", "wmv2", "rawvideo"); empty: no video
    int width = 64;
    int height = 48;
    int frames = 6;
    int frameRate = 10;
    std::string audioCodec;     // encoder name ("pcm_s16le", "wmav2", "aac"); empty: no sound
    int sampleRate = 22050;
    int channels = 2;
    double seconds = 0.5;
};

// The picture: left half red, right half blue, a white square moving right 2 pixels a frame.
void TestPicturePixel(int x, int y, int frame, int width, unsigned char bgr[3]);

// False (and a note on stderr) when the file cannot be made.
bool MakeMediaFile(const std::string& path, const MediaFileRecipe& recipe);

} // namespace kvtest
