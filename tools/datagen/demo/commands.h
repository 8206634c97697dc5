// The command-coverage scenario of the sample game: one script that uses
// every command code at least once, with the files it names (a listed
// background, an event picture, music, an effect, a voice and a movie).
#pragma once

namespace demo {

inline constexpr const char* kCmdScript = "scr\\cmd_demo";
inline constexpr const char* kCmdSky = "bg\\cmd_sky.bmp";
inline constexpr const char* kCmdEvent = "cg\\cmd_event.bmp";
inline constexpr const char* kCmdMusic = "bgm\\cmd_theme.ogg";
inline constexpr const char* kCmdEffect = "se\\cmd_bell.ogg";
inline constexpr const char* kCmdVoice = "voice\\cmd_v01.ogg";
inline constexpr const char* kCmdMovie = "mov\\cmd_clip.wmv";
// The messages the scenario shows, in order; kCmdSkipped is jumped over.
inline constexpr const char* kCmdMessages[8] = {
    "1/nBACKGROUND,SCENE,MUSIC,VOICE", "2/nEFFECT,VOLUMES,PANS,PLACED", "3/nANIMATED,CHARACTER,POSE",
    "4/nEVENT,PICTURE",                "5/nPICTURE,WITH,MOVIE",         "6/nRAIN",
    "7/nFLASH,QUAKE",                  "8/nEND,OF,COMMANDS"};
inline constexpr const char* kCmdSkipped = "SKIPPED";

}  // namespace demo
