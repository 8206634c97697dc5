// qvdata picture: a picture (with its mask) loaded through the game's own file
// front into a display surface at a given depth, and written back as a BMP.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app_base.h"
#include "engine/change_display.h"
#include "graphics/surface.h"
#include "platform/encoding.h"
#include "platform/headless/headless_window_system.h"
#include "platform/paths.h"
#include "tools/datagen/command.h"

namespace {

// Main runs inside the engine's application frame when Run is called; the caller reads the public
// fields after Run returns, and m_Ok is set only once the load has succeeded and the save has been
// made.
class CPictureApp : public CAppBase {
public:
    CPictureApp(std::string path, std::string out) : m_Path(std::move(path)), m_Out(std::move(out)) {}
    void Main() override {
        CChangeDisplayDDraw changer;
        CSurface surface;
        if (!surface.Load(m_Path, false, true, 0)) {
            m_Error = "cannot load the picture";
            return;
        }
        // The save result is not checked here; the caller instead checks that the output file
        // exists.
        surface.SaveBmp(m_Out);
        // Kind and depth are recorded from the loaded surface for the summary line the caller
        // prints.
        m_Kind = surface.GetKind();
        m_Depth = surface.GetBpp();
        m_Ok = true;
    }
    bool m_Ok = false;
    int m_Kind = 0;
    int m_Depth = 0;
    std::string m_Error;

private:
    std::string m_Path;
    std::string m_Out;
};

int Picture(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: qvdata picture DATADIR PATH DEPTH OUT.bmp\n");
        return 2;
    }
    int depth = std::atoi(args[2].c_str());
    // 15 is accepted alongside the three real depths; below it becomes a 16-bit display in the
    // 5-5-5 layout.
    if (depth != 15 && depth != 16 && depth != 24 && depth != 32) {
        std::fprintf(stderr, "qvdata picture: DEPTH is 15, 16, 24 or 32\n");
        return 2;
    }
    std::string path;
    std::error_code ec;
    // OUT is made absolute before DATADIR is entered, so a relative OUT refers to where the tool
    // was started; the host form is kept for the existence check and the engine form is used for
    // the save.
    const std::string hostOut = fs::absolute(args[3], ec).string();
    std::string out = HostToEnginePath(hostOut);
    // An empty engine path means OUT has no engine form, and it is reported like a failed
    // Shift-JIS conversion.
    if (!Utf8ToSjis(args[1], path) || out.empty()) {
        std::fprintf(stderr, "qvdata picture: no Shift-JIS form for a name\n");
        return 1;
    }
    // Entering DATADIR lets the engine resolve the picture's relative path.
    fs::current_path(args[0], ec);
    if (ec) {
        std::fprintf(stderr, "qvdata picture: cannot enter %s: %s\n", args[0].c_str(), ec.message().c_str());
        return 1;
    }
    // The display's depth decides the surface's: 15 is the 5-5-5 layout of 16 bits.
    CHeadlessWindowSystem* display = GetHeadlessWindowSystem();
    display->SetDesktopDepth(depth == 15 ? 16 : depth);
    display->SetSixteenBit555(depth == 15);
    CPictureApp app(path, out);
    // The depth must be set on the headless display before Run, since the surface's depth follows
    // the display's.
    app.Run();
    if (!app.m_Ok) {
        std::fprintf(stderr, "qvdata picture: %s: %s\n", args[1].c_str(), app.m_Error.c_str());
        return 1;
    }
    if (!fs::exists(hostOut, ec)) {
        std::fprintf(stderr, "qvdata picture: cannot write %s\n", args[3].c_str());
        return 1;
    }
    // The report goes to stdout; all errors go to stderr.
    std::printf("%s: kind %d, %d bits\n", args[1].c_str(), app.m_Kind, app.m_Depth);
    return 0;
}

}  // namespace

QVDATA_COMMAND("picture", "DATADIR PATH DEPTH OUT.bmp",
               "loads a picture and its mask through the game into a display surface of DEPTH bits and saves it",
               Picture);
