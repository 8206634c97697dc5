// Writes test movies through libavformat/libavcodec: MPEG-1 program streams
// (MPEG-1 video, MP2 sound; the game's "mv.dat") and ASF (WMV2 video, WMAv2
// sound; the game's "mov\x.wmv"). Every picture is one solid colour from a
// table that moves on every kFramesPerColour frames; the sound is one tone per
// second.
#pragma once

#include <cstdint>
#include <string>

enum class EMovieContainer { Mpeg1, Asf };

struct CMovieSpec {
    EMovieContainer container = EMovieContainer::Mpeg1;
    int width = 64;
    int height = 48;
    int fps = 30;
    int frames = 60;
    bool audio = true;
    // Pictures from one key picture to the next, and none elsewhere (so the
    // colour can change between key pictures); 0: half a second, with the
    // encoder free to add key pictures where the picture changes.
    int keyInterval = 0;
    // Bytes of a program-stream packet; 0: the muxer's own. Small packets give
    // every picture of a small movie its own time stamp, as large pictures have.
    int packetBytes = 0;
};

class CMovieWriter {
public:
    static constexpr int kFramesPerColour = 15;
    static constexpr int kColourCount = 8;

    // The colour (0x00RRGGBB) of picture n.
    static std::uint32_t FrameColour(int frame);
    // The tone (Hz) of second s.
    static int ToneHz(int second);
    // Writes the movie to a host path; false with a message on failure.
    static bool Write(const std::string& hostPath, const CMovieSpec& spec, std::string* error = nullptr);
};
