// The story flow's files in the sample game: every script the day schedule
// can start, each showing its own path as its one message, and every choice
// picture its tables offer, a strip of three button states with its name.
#include <array>
#include <string>
#include <vector>

#include "engine/adv_script.h"
#include "platform/encoding.h"
#include "story/flow_names.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/script_writer.h"

namespace demo {

namespace {

// A 3x5 font of the characters the names use.
struct SGlyph {
    char c;
    std::array<unsigned char, 5> rows;
};
constexpr SGlyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'_', {0, 0, 0, 0, 7}}, {'a', {2, 5, 7, 5, 5}},
    {'c', {7, 4, 4, 4, 7}}, {'d', {6, 5, 5, 5, 6}}, {'f', {7, 4, 6, 4, 4}}, {'h', {5, 5, 7, 5, 5}},
    {'i', {7, 2, 2, 2, 7}}, {'k', {5, 5, 6, 5, 5}}, {'l', {4, 4, 4, 4, 7}}, {'m', {5, 7, 7, 5, 5}},
    {'n', {6, 5, 5, 5, 5}}, {'o', {7, 5, 5, 5, 7}}, {'p', {7, 5, 7, 4, 4}}, {'r', {6, 5, 6, 5, 5}},
    {'s', {7, 4, 7, 1, 7}}, {'u', {5, 5, 5, 5, 7}}, {'x', {5, 5, 2, 5, 5}}, {'y', {5, 5, 2, 2, 2}},
    {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}},
};

void DrawText(CPicture& p, int x, int y, const std::string& text, unsigned colour, int scale) {
    for (char c : text) {
        for (const SGlyph& g : kGlyphs) {
            if (g.c != c) continue;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g.rows[static_cast<std::size_t>(row)] & (4 >> col))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx) {
                                const int px = x + col * scale + dx, py = y + row * scale + dy;
                                if (px >= 0 && py >= 0 && px < p.width && py < p.height) p.Set(px, py, colour);
                            }
        }
        x += 4 * scale;
    }
}

// "obj\x(day_001_001)0.bmp" -> "x(day_001_001)0".
std::string BaseName(const std::string& name) {
    std::string base = name.substr(name.find_last_of('\\') + 1);
    return base.substr(0, base.find('.'));
}

constexpr int kCellWidth = 360;
constexpr int kCellHeight = 40;
// Normal, hover and pressed rows.
constexpr unsigned kCellColours[3] = {0x304870, 0x5070A8, 0x8098D0};

CPicture ChoicePicture(const std::string& name) {
    CPicture p = CPicture::Make(kCellWidth, kCellHeight * 3, 24);
    const std::string label = BaseName(name);
    for (int row = 0; row < 3; ++row)
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                const bool frame = x < 2 || y < 2 || x >= kCellWidth - 2 || y >= kCellHeight - 2;
                p.Set(x, row * kCellHeight + y, frame ? 0xF0F0F0 : kCellColours[row]);
            }
    for (int row = 0; row < 3; ++row) DrawText(p, 12, row * kCellHeight + 10, label, 0xFFFFFF, 4);
    return p;
}

std::string ScriptShowingItsPath(const std::string& path) {
    RawScriptFile file;
    RawScriptRecord message;
    message.code = 3;
    message.SetString(0, path);
    message.link[0] = 2;
    file.records.push_back(message);
    RawScriptRecord end;
    end.code = 33;
    file.records.push_back(end);
    return file.ToBytes();
}

}  // namespace

bool WriteStoryFiles(const std::string& host) {
    bool ok = true;
    for (const std::string& path : GetFlowScriptNames()) ok = WriteDataFile(host, path, ScriptShowingItsPath(path)) && ok;
    for (const std::string& name : GetFlowChoicePictureNames())
        ok = WriteDataFile(host, name, CBmpWriter::Build(ChoicePicture(name))) && ok;
    return ok;
}

}  // namespace demo
