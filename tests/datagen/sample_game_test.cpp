// The sample game as the data builder writes it: every file has one writer,
// every script that sets a picture shows it, and the pictures that several
// screens share fit each of them; a test's copy of the shared sample is its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "engine/adv_script.h"
#include "game/choice_list_scene.h"
#include "game/screen_ids.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "platform/encoding.h"
#include "screens/cg_gallery.h"
#include "story/flow_names.h"
#include "tests/support/game_runner.h"
#include "tests/support/sample_game_cache.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

std::int32_t ReadInt32(const std::string& bytes, std::size_t at) {
    if (bytes.size() < at + 4) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint8_t>(bytes[at]) |
                                     static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                                     static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24);
}

// The host path of an engine name under a folder.
std::string HostName(const std::string& engineName) {
    std::string name = SjisToUtf8(engineName);
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

struct BmpSize {
    int width = 0, height = 0;
};

std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

BmpSize ReadBmpSize(const std::string& folder, const std::string& engineName) {
    const std::string bytes = ReadHostFile(std::filesystem::path(folder) / HostName(engineName));
    const std::int32_t height = ReadInt32(bytes, 22);
    return {ReadInt32(bytes, 18), height < 0 ? -height : height};
}

}  // namespace

TEST(SampleGameWriter, ANameIsWrittenOnceWhileTheSampleIsBeingWritten) {
    CTempFolder folder;
    const std::string host = folder.GetPath();
    // Outside a sample game's writing a name may be written again (tests
    // replace files of the sample this way).
    ASSERT_TRUE(demo::WriteDataFile(host, "obj\\a.bmp", std::string("one")));
    ASSERT_TRUE(demo::WriteDataFile(host, "obj\\a.bmp", std::string("two")));
    {
        const demo::CWriteOnce once;
        ASSERT_TRUE(demo::WriteDataFile(host, "obj\\b.bmp", std::string("first")));
        // The same file, however the name is spelt: refused, named, not written.
        for (const char* again : {"obj\\b.bmp", "OBJ\\B.BMP", "obj/b.bmp"}) {
            testing::internal::CaptureStderr();
            EXPECT_FALSE(demo::WriteDataFile(host, again, std::string("second"))) << again;
            const std::string message = testing::internal::GetCapturedStderr();
            EXPECT_NE(message.find(again), std::string::npos) << message;
            EXPECT_NE(message.find("written twice"), std::string::npos) << message;
        }
        EXPECT_EQ(folder.ReadFile("obj/b.bmp"), "first");
        // A file written by other means is claimed the same way.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(demo::ClaimDataFile("mov\\clip.wmv"));
        EXPECT_FALSE(demo::ClaimDataFile("mov\\clip.wmv"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("mov\\clip.wmv"), std::string::npos);
        EXPECT_FALSE(demo::WriteDataFile(host, "mov\\CLIP.wmv", std::string("x")));
    }
    // The names are forgotten when the writing ends.
    EXPECT_TRUE(demo::WriteDataFile(host, "obj\\b.bmp", std::string("third")));
}

TEST(SampleGameWriter, TheWholeSampleHasOneWriterPerFile) {
    CTempFolder folder;
    testing::internal::CaptureStderr();
    const bool ok = demo::WriteSampleGame(folder.GetPath());
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok);
    EXPECT_EQ(messages, "");
}

// Walking each script from its first command: a command that sets a picture
// layer (a background, a scene or character picture, a placed layer, or
// clearing one) is followed by a command that shows it before the next message
// or the end: the effect command (code 11) or an event picture shown with its
// own transition (code 45).
TEST(SampleGameWriter, EveryScriptThatSetsAPictureShowsIt) {
    static const std::set<std::int32_t> kSets = {4, 5, 6, 7, 8, 9, 44};
    static const std::set<std::int32_t> kShows = {11, 45};
    constexpr std::int32_t kMessage = 3, kEnd = 33;
    const std::string& sample = GetCachedSampleGame();
    ASSERT_FALSE(sample.empty());
    const CCurrentFolder cd(sample);
    int scripts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sample)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = ReadHostFile(entry.path());
        if (bytes.rfind(CAdvScript::kMagic, 0) != 0) continue;
        const std::string relative = entry.path().string().substr(sample.size() + 1);
        CAdvScript script;
        ASSERT_TRUE(script.Load(relative)) << relative;
        ++scripts;
        std::set<const CAdvCommand*> seen;
        const CAdvCommand* pending = nullptr;  // a picture command not shown yet
        for (const CAdvCommand* c = script.GetRecord(1); c && seen.insert(c).second; c = c->link[0]) {
            if (kSets.count(c->code)) {
                if (!pending) pending = c;
            } else if (kShows.count(c->code)) {
                pending = nullptr;
            } else if (c->code == kMessage || c->code == kEnd) {
                EXPECT_EQ(pending, nullptr) << relative << ": command " << (pending ? pending->GetPosition() : 0)
                                            << " (code " << (pending ? pending->code : 0)
                                            << ") sets a picture that is never shown";
                pending = nullptr;
            }
        }
    }
    // The story's and the replays' scripts, the sample scenario and the
    // command demonstration.
    EXPECT_GT(scripts, 800);
}

// The list stands its rows 32 pixels apart from (168, 136) on a panel 336 wide
// at (152, 112): every choice picture the flow offers is a strip of three cells
// that fit a row and stay on the panel.
TEST(SampleGameWriter, ChoicePicturesFitTheListsRows) {
    const std::string& sample = GetCachedSampleGame();
    ASSERT_FALSE(sample.empty());
    const std::vector<std::string> names = GetFlowChoicePictureNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const BmpSize size = ReadBmpSize(sample, name);
        EXPECT_EQ(size.height % 3, 0) << name;
        EXPECT_GT(size.height, 0) << name;
        EXPECT_LE(size.height / 3, CChoiceListScene::kRowStep - 2) << name;
        EXPECT_LE(CChoiceListScene::kRowX + size.width, 152 + 336 - 16) << name;
    }
}

// The galleries and the replay pages all set the extras menu's background to
// one picture at (0, 0): it covers the screen, with no mask, so that nothing
// of the screen before shows through (above the tabs, for one).
TEST(SampleGameWriter, TheGalleryBackgroundCoversTheScreenOnEveryPageThatShowsIt) {
    {
        const std::string& sample = GetCachedSampleGame();
        ASSERT_FALSE(sample.empty());
        const BmpSize size = ReadBmpSize(sample, kGalleryBackground);
        EXPECT_EQ(size.width, 640);
        EXPECT_EQ(size.height, 480);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(sample) / "obj/e_000_000.alp"));
    }
    static constexpr int kPages[] = {kScreenEventGallery, kScreenPortraitGallery, kScreenSceneReplay,
                                     kScreenAnimeReplay};
    for (int page : kPages) {
        CGameRunner runner;
        runner.Run([page](CGameRunner& r) {
            r.Frame(2);
            CSurface background;
            ASSERT_TRUE(background.Load(kGalleryBackground, false, true, 32));
            CSurfaceBase& screen = *r.Game().GetScreen()->GetBackBuffer();
            // What an earlier screen left: a colour the sample never draws.
            screen.Fill(0xFF00FF);
            r.Switcher().CallScene(page);
            ASSERT_TRUE(r.WaitForScreen(page, 10));
            r.Frame(40);
            r.SaveFrame("gallery_background_" + std::to_string(page));
            // The menu's left and right margins, top to bottom, and the band
            // above the tabs, where no part of the page or menu stands.
            for (int y = 0; y < 480; y += 7)
                for (int x : {0, 3, 636, 639})
                    ASSERT_EQ(pictures::GetRgb(screen, x, y), pictures::GetRgb(background, x, y))
                        << "page " << page << " at " << x << "," << y;
            for (int x = 0; x < 640; x += 5)
                EXPECT_NE(pictures::GetRgb(screen, x, 0), 0xFF00FFu) << "page " << page << " at " << x << ",0";
        });
    }
}

// A test's copy of the sample is its own: a picture replaced in it leaves the
// shared sample as it was, and the files that the game or a test write in
// place (the save folder, definitions, scripts) are no links into the sample.
TEST(SampleGameCache, ACopyIsPrivateToItsTest) {
    const std::string& sample = GetCachedSampleGame();
    ASSERT_FALSE(sample.empty());
    const std::string picture = HostName(kGalleryBackground);
    const std::string before = ReadHostFile(std::filesystem::path(sample) / picture);
    ASSERT_FALSE(before.empty());
    CTempFolder copy;
    ASSERT_TRUE(CopySampleGame(copy.GetPath()));
    EXPECT_EQ(copy.ReadFile(picture), before);
    copy.WriteFile(picture, "replaced");
    EXPECT_EQ(copy.ReadFile(picture), "replaced");
    EXPECT_EQ(ReadHostFile(std::filesystem::path(sample) / picture), before);
    // The data builder's own writer, as tests use it on their copies, makes a
    // new file too.
    CTempFolder second;
    ASSERT_TRUE(CopySampleGame(second.GetPath()));
    ASSERT_TRUE(demo::WriteDataFile(second.GetPath(), kGalleryBackground, std::string("rewritten")));
    EXPECT_EQ(second.ReadFile(picture), "rewritten");
    EXPECT_EQ(ReadHostFile(std::filesystem::path(sample) / picture), before);
    for (const char* name : {"save/gdata.sav", "mv.dat", "cfg/bg.txt"}) {
        struct stat st {};
        ASSERT_EQ(stat((copy.GetPath() + "/" + name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_nlink, 1u) << name;
    }
}

namespace {

bool WriteOnePicture(const std::string& folder) {
    std::ofstream(std::filesystem::path(folder) / "a.bmp") << "picture";
    return true;
}

// The kind of the request ("READ" for a shared lock, "WRITE" for an exclusive
// one) that /proc/locks shows waiting for a lock on the inode; empty when none.
std::string WaitingRequestOn(ino_t inode) {
    std::ifstream locks("/proc/locks");
    const std::string suffix = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") == std::string::npos || line.find(suffix) == std::string::npos) continue;
        if (line.find(" READ ") != std::string::npos) return "READ";
        if (line.find(" WRITE ") != std::string::npos) return "WRITE";
    }
    return "";
}

}  // namespace

// A copy that finds a picture of the cache changed drops the cache, and waits
// for the lock to do so: while another process writes the cache (or copies
// from it) the stamp stays, so that no one empties a folder in use. Two
// holders of the cache's lock: a writer (exclusive), for which the copy itself
// must wait with its shared request, and another copy (shared), beside which
// the copy runs but whose end the drop must wait for with its exclusive one.
TEST(SampleGameCache, ACopyDropsAChangedCacheOnlyUnderTheLock) {
    namespace fs = std::filesystem;
    struct SCase {
        const char* holder;
        int operation;         // the lock the other process holds
        const char* awaited;   // the request of the copy that must wait for it
    };
    constexpr SCase kCases[] = {
        {"a writer", LOCK_EX, "READ"},
        {"another copy", LOCK_SH, "WRITE"},
    };
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.holder);
        CTempFolder root, copy;
        const std::string source =
            sample_game_cache::MakeCacheAt(root.GetPath(), "prog", "prog-1", &WriteOnePicture);
        ASSERT_FALSE(source.empty());
        const fs::path stamp = source + ".complete";
        ASSERT_TRUE(fs::exists(stamp));
        // The picture changed through a link after the stamp was made.
        fs::last_write_time(fs::path(source) / "a.bmp", fs::last_write_time(stamp) + std::chrono::seconds(5));

        // The lock as the other process holds it.
        const std::string lockPath = root.GetPath() + "/prog.lock";
        const int fd = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, c.operation), 0);
        struct stat st {};
        ASSERT_EQ(fstat(fd, &st), 0);

        std::atomic<bool> done{false};
        bool copied = true;
        testing::internal::CaptureStderr();
        std::thread copier([&] {
            copied = sample_game_cache::CopyFrom(root.GetPath(), "prog", source, copy.GetPath());
            done = true;
        });
        std::string waiting;
        while (!done && (waiting = WaitingRequestOn(st.st_ino)).empty()) std::this_thread::yield();
        const bool stampWhileHeld = fs::exists(stamp);
        flock(fd, LOCK_UN);
        close(fd);
        copier.join();
        const std::string message = testing::internal::GetCapturedStderr();

        EXPECT_EQ(waiting, c.awaited) << "the copy did not wait for " << c.holder << " with the right request";
        EXPECT_TRUE(stampWhileHeld) << "the cache was dropped while " << c.holder << " held the lock";
        EXPECT_FALSE(copied);
        EXPECT_FALSE(fs::exists(stamp));
        EXPECT_NE(message.find("a.bmp"), std::string::npos) << message;
    }
}
