// The character room's files: its music, the two picture sequences, the
// animated panel, every character strip (with masks, so that only the drawn
// body takes clicks) and the characters' voices.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/character_layer.h"
#include "game/character_room.h"
#include "game/sprite_part.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/room_text.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/tunes.h"
#include "tools/datagen/sound_writer.h"

namespace demo {

namespace {

constexpr std::uint32_t kCharacterColours[CCharacterSpritePart::kCharacters] = {0xE04070, 0x4070E0, 0x30B050,
                                                                                0xE09020, 0x9050D0};
constexpr int kCellWidth = 32;
constexpr int kCellHeight = 40;

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int t, int range) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(ca + (cb - ca) * t / std::max(range, 1)) << shift;
    }
    return out;
}

// A strip of cells side by side: a round body in the character's colour that
// bobs with the frame, a white bar whose length counts the frames, and the
// animation number. The mask makes the body opaque and the rest clear.
bool WriteStrip(const std::string& host, const std::string& name, std::uint32_t colour, int frames, int number,
                int cellHeight) {
    const int w = kCellWidth * frames;
    CPicture p = CPicture::Make(w, cellHeight, 24);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w * cellHeight), 0);
    bool fits = true;
    for (int f = 0; f < frames; ++f) {
        const int left = f * kCellWidth;
        const double bob = 3.0 * std::sin(f * 6.283185307 / frames);
        const double cx = left + kCellWidth / 2.0, cy = cellHeight / 2.0 + bob;
        const double rx = kCellWidth / 2.0 - 2, ry = cellHeight / 2.0 - 4;
        for (int y = 0; y < cellHeight; ++y)
            for (int x = left; x < left + kCellWidth; ++x) {
                const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
                const double d = nx * nx + ny * ny;
                if (d <= 1.0) {
                    p.Set(x, y, d > 0.8 ? 0x202020 : Mix(colour, 0xFFFFFF, static_cast<int>((1 - d) * 40), 100));
                    alpha[static_cast<std::size_t>(y * w + x)] = 255;
                }
            }
        // Eyes, looking the way of the frame.
        const int ex = left + 10 + (f % 3), ey = static_cast<int>(cy) - 4;
        FillRoomRect(p, ex, ey, ex + 3, ey + 4, 0x000000);
        FillRoomRect(p, ex + 9, ey, ex + 12, ey + 4, 0x000000);
        // The frame counter: a bar across the bottom of the body.
        const int bar = 4 + (kCellWidth - 8) * (f + 1) / frames;
        FillRoomRect(p, left + 4, cellHeight / 2 - 9, left + bar, cellHeight / 2 - 7, 0xFFFFFF);
        char label[12];  // room for any int, so the formatter never truncates
        std::snprintf(label, sizeof label, "%02d", number);
        const SLabelBox box{left + 2, 0, left + kCellWidth - 2, cellHeight};
        fits = DrawRoomTextIn(p, name, box, left + 9, static_cast<int>(cy) + 2, 10, label, 0xFFFFFF) && fits;
        RecordLabelArea(p, label, box);
    }
    bool ok = WriteCheckedPicture(host, name, p) && fits;
    return WriteDataFile(host, CBmpWriter::MaskName(name), CBmpWriter::BuildMask(alpha)) && ok;
}

// A picture of a sequence: a framed gradient with its label at the top and,
// on the left pictures, how the room is left (it has no button).
bool WritePicture(const std::string& host, const std::string& name, int w, int h, std::uint32_t top,
                  std::uint32_t bottom, const std::string& label, const std::string& hint = {}) {
    CPicture p = CPicture::Make(w, h, 24);
    for (int y = 0; y < h; ++y) FillRoomRect(p, 0, y, w, y + 1, Mix(top, bottom, y, h));
    FillRoomRect(p, 0, 0, w, 3, 0xFFFFFF);
    FillRoomRect(p, 0, h - 3, w, h, 0xFFFFFF);
    FillRoomRect(p, 0, 0, 3, h, 0xFFFFFF);
    FillRoomRect(p, w - 3, 0, w, h, 0xFFFFFF);
    // Below the panel, which the room shows over the left picture's corner
    // (96 x 32 from its top-left).
    const SLabelBox labelBox{8, 40, w - 8, h / 2}, hintBox{8, h - 40, w - 8, h - 8};
    bool fits = DrawRoomTextIn(p, name, labelBox, 12, 44, 24, label, 0xFFFFFF);
    RecordLabelArea(p, label, labelBox);
    if (!hint.empty()) {
        fits = DrawRoomTextIn(p, name, hintBox, 12, h - 32, 16, hint, 0xFFE080) && fits;
        RecordLabelArea(p, hint, hintBox);
    }
    return WriteCheckedPicture(host, name, p) && fits;
}

std::string Chime(double hz, DWORD ms) {
    const DWORD frames = FramesForMs(22050, ms);
    std::vector<std::int16_t> a = ToneSamples(1, 22050, frames, hz, 7000);
    return OggVorbisFile(1, 22050, a, 0.1f);
}

}  // namespace

bool WriteCharacterRoomFiles(const std::string& host) {
    bool ok = true;
    // Strips of characters 0 to 3 (the fifth plays the second's), then the
    // five poses.
    for (int c = 0; c < 4; ++c)
        for (int n = 0; n < CCharacterSpritePart::kAnimations; ++n) {
            const std::string name = CCharacterSpritePart::AnimationName(c, n);
            if (name.empty() || name == "none") continue;
            ok = WriteStrip(host, name, kCharacterColours[c], CCharacterSpritePart::AnimationFrames(n), n,
                            kCellHeight) &&
                 ok;
        }
    for (int c = 0; c < CCharacterSpritePart::kCharacters; ++c)
        ok = WriteStrip(host, CCharacterPosePart::PoseName(c), kCharacterColours[c], CCharacterPosePart::kPoseFrames,
                        17, 48) &&
             ok;

    for (int k = 0; k < CCharacterRoomScene::kLeftPictures; ++k)
        ok = WritePicture(host, CCharacterRoomScene::LeftPicture(k), 340, 336, 0x203060, Mix(0x406080, 0xC06040, k, 8),
                          "ルーム左 " + std::to_string(k) + " (room left)", "右クリックで戻る (right click: back)") &&
             ok;
    for (int k = 0; k < CCharacterRoomScene::kRightPictures; ++k)
        ok = WritePicture(host, CCharacterRoomScene::RightPicture(k), k == 0 ? 248 : 256, k == 0 ? 380 : 300,
                          0x302040, Mix(0x60A060, 0xA060A0, k, 18), "右 " + std::to_string(k) + " (right)") &&
             ok;

    // The panel: four cells, a lamp moving along.
    CPicture panel = CPicture::Make(4 * 96, 32, 24);
    for (int cell = 0; cell < CCharacterRoomScene::kPanelCells; ++cell) {
        FillRoomRect(panel, cell * 96, 0, cell * 96 + 96, 32, 0x101830);
        FillRoomRect(panel, cell * 96 + 4 + cell * 20, 22, cell * 96 + 20 + cell * 20, 28, 0xFFE040);
        const SLabelBox box{cell * 96 + 2, 0, cell * 96 + 94, 22};
        const std::string word = "PANEL " + std::to_string(cell);
        ok = DrawRoomTextIn(panel, CCharacterRoomScene::kPanelImage, box, cell * 96 + 6, 3, 14, word, 0xFFFFFF) && ok;
        RecordLabelArea(panel, word, box);
    }
    ok = WriteCheckedPicture(host, CCharacterRoomScene::kPanelImage, panel) && ok;

    // Music, the click sound and the five voices of each character.
    ok = WriteDataFile(host, CCharacterRoomScene::kMusic, TuneFile(ETune::CharacterRoom)) && ok;
    ok = WriteDataFile(host, CCharacterLayer::kNoVoiceSound, Chime(880, 150)) && ok;
    for (int c = 0; c < CCharacterLayer::kCharacters; ++c) {
        const std::string voice = Chime(400 + 60 * c, 250);
        for (int m = 0; m < 5; ++m) ok = WriteDataFile(host, CCharacterLayer::VoiceName(c, m), voice) && ok;
    }
    return ok;
}

}  // namespace demo
