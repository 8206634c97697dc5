#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "engine/adv_script.h"
#include "engine/game_state.h"
#include "engine/sound_manager.h"
#include "game/adv_handler_base.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "game/text_history.h"
#include "graphics/scene_switcher.h"
#include "tests/support/game_runner.h"
#include "engine/scene_script.h"
#include "tools/datagen/demo/commands.h"

namespace {

// A sound manager that writes down the calls the commands make. A file
// whose name holds "missing" does not load.
class CRecordingSound : public CSoundManagerBase {
public:
    // Holds one line per call in call order: the method name, then its arguments as text.
    // HandlerKit::Run clears it before each command.
    std::vector<std::string> calls;

    bool PlayFile(int n, const std::string& name) override {
        _Log("PlayFile", n, name);
        // Only a name containing "missing" fails to load, which lets a test take the load-failure
        // path.
        return name.find("missing") == std::string::npos;
    }
    void StopChannel(int n) override { _Log("StopChannel", n); }
    void StopAll() override { _Log("StopAll", 0); }
    // _Log always returns true, so every logged bool call reports success.
    bool PlayLevels(int n, bool loop) override { return _Log("PlayLevels", n, loop); }
    bool ResumeLevels(int n, bool loop) override { return _Log("ResumeLevels", n, loop); }
    void PlayRepeated(int n, int count, DWORD delay) override { _Log("PlayRepeated", n, count, delay); }
    void PlayAfter(int n, bool loop, DWORD delay) override { _Log("PlayAfter", n, loop, delay); }
    bool Pause(int n) override { return _Log("Pause", n); }
    bool HaltChannel(int n) override { return _Log("HaltChannel", n); }
    bool Play(int n, bool loop) override { return _Log("Play", n, loop); }
    bool Stop(int n) override { return _Log("Stop", n); }
    bool PlayRaw(int n, bool loop) override { return _Log("PlayRaw", n, loop); }
    bool StopRaw(int n) override { return _Log("StopRaw", n); }
    void FadeInPlay(int n, int time, bool loop) override { _Log("FadeInPlay", n, time, loop); }
    void FadeIn(int n, int count, int time, DWORD delay) override { _Log("FadeIn", n, count, time, delay); }
    void FadeInPlayAfter(int n, int time, bool loop, DWORD delay) override {
        _Log("FadeInPlayAfter", n, time, loop, delay);
    }
    void FadeOut(int n, int time) override { _Log("FadeOut", n, time); }
    void FadeVolume(int n, int time, int percent) override { _Log("FadeVolume", n, time, percent); }
    void GlidePan(int n, int time, int preset) override { _Log("GlidePan", n, time, preset); }
    // These queries report no playback and zero levels whatever was started, so handlers see every
    // channel as idle here.
    bool IsPlaying(int) override { return false; }
    void SetVolume(int n, int percent) override { _Log("SetVolume", n, percent); }
    void SetPanMode(int n, int preset) override { _Log("SetPanMode", n, preset); }
    int GetVolume(int) override { return 0; }
    LONG GetPan(int) override { return 0; }
    int GetLength(int) override { return 0; }
    void SetVolumeRaw(int, LONG) override {}
    LONG GetVolumeRaw(int) override { return 0; }
    void SetPanRaw(int, LONG) override {}
    LONG GetPanRaw(int) override { return 0; }

private:
    template <typename... T>
    bool _Log(const char* name, T... args) {
        std::string line = name;
        ((line += ' ' + _Text(args)), ...);
        calls.push_back(line);
        return true;
    }
    static std::string _Text(const std::string& s) { return s; }
    // The non-template overloads win over the template, so strings stay as they are and booleans
    // print as loop or once.
    static std::string _Text(bool b) { return b ? "loop" : "once"; }
    template <typename N>
    static std::string _Text(N n) {
        return std::to_string(n);
    }
};

using Calls = std::vector<std::string>;

// The adventure scene of the running game with the recording sound manager
// in place, and commands to feed its handlers.
struct HandlerKit {
    explicit HandlerKit(CGameRunner& runner) : r(runner) {
        // The history is cleared so that a test's first message lands in history entry 0.
        CTextHistory::Global().Clear();
        r.Frame(2);
        r.Switcher().RequestScene(kScreenGame);
        EXPECT_TRUE(r.WaitForScreen(kScreenGame));
        adv = CGameSceneHost::GetCurrentHost()->GetAdvScene();
        // From here the handlers' sound calls go to the recorder instead of the game's manager.
        adv->SetStorySound(&sound);
        // The expected volumes in the tests are scaled by these saved settings: music 80 %, sound
        // 50 % and voice 100 %.
        Options().SetSaved(CSystemConfig::kScreenEffects, 1);
        Options().SetSaved(CSystemConfig::kPictureAnimations, 1);
        Options().SetSaved(CSystemConfig::kMusicVolume, 80);
        Options().SetSaved(CSystemConfig::kSoundVolume, 50);
        Options().SetSaved(CSystemConfig::kVoiceVolume, 100);
    }
    // The recorder is a member of the kit, so the scene must drop it before the kit dies.
    ~HandlerKit() { adv->SetStorySound(nullptr); }

    CGameState& State() { return *r.Game().GetGameState(); }
    CSystemConfig& Options() { return *r.Game().GetSystemConfig(); }
    CAdvScript& Script() { return adv->GetAdvScript(); }

    static CAdvCommand::Ptr Make(int code) {
        CAdvCommand::Ptr c(CAdvCommand::Create());
        c->code = code;
        return c;
    }
    // The handler is looked up by code, as the script would do it. -1 is the kit's own answer for
    // a code that has no handler.
    int Run(CAdvCommand& c) {
        sound.calls.clear();
        CScriptHandler* handler = adv->GetHandlerSet().GetHandler(c.code);
        return handler ? handler->Execute(c) : -1;
    }
    // The parameters default to zeros and the first string to empty.
    int Run(int code, std::array<std::int32_t, 16> params = {}, std::string s0 = {}) {
        CAdvCommand::Ptr c = Make(code);
        c->param = params;
        c->str[0] = std::move(s0);
        return Run(*c);
    }
    // Replaces the scene's program with copies of commands, linked in order
    // (link[0] of the last is null); returns them as the program holds them.
    std::vector<CAdvCommand*> Program(const std::vector<CAdvCommand*>& commands) {
        Script().Clear();
        std::vector<CAdvCommand*> held;
        // The links are set on the script's copies, so the caller's commands keep their own links.
        for (CAdvCommand* c : commands) held.push_back(Script().AppendCopy(*c));
        for (std::size_t i = 0; i + 1 < held.size(); ++i) held[i]->link[0] = held[i + 1];
        return held;
    }

    CGameRunner& r;
    CAdvScene* adv = nullptr;
    CRecordingSound sound;
};

// Every save-state value and text slot, to tell what a command changed.
struct StateSnapshot {
    explicit StateSnapshot(const CGameState& state) {
        for (int n = 0; n < 400; ++n) values[static_cast<std::size_t>(n)] = state.GetValue(n);
        for (int s = 0; s < 150; ++s) texts[static_cast<std::size_t>(s)] = state.GetText(s);
    }
    // Both arrays are compared, so any changed value or text makes two snapshots unequal.
    bool operator==(const StateSnapshot&) const = default;
    std::array<std::int32_t, 400> values{};
    std::array<std::string, 150> texts;
};

}  // namespace

TEST(AdvHandlers, EveryCodeHasAHandlerAndTheSetRefusesOthers) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        // Codes 0 to 45 each have a handler; 46 and -1, just past either end, have none.
        for (int code = 0; code < 46; ++code) EXPECT_NE(kit.adv->GetHandlerSet().GetHandler(code), nullptr) << code;
        EXPECT_EQ(kit.adv->GetHandlerSet().GetHandler(46), nullptr);
        EXPECT_EQ(kit.adv->GetHandlerSet().GetHandler(-1), nullptr);
        // Codes without an action run on without touching the state.
        const StateSnapshot before(kit.State());
        // Each of these codes must return 2 and leave every value and text slot as the snapshot
        // holds them.
        for (int code : {2, 10, 18, 19, 23, 24, 25, 26, 39, 40}) EXPECT_EQ(kit.Run(code), 2) << code;
        EXPECT_TRUE(StateSnapshot(kit.State()) == before);
    });
}

TEST(AdvHandlers, LabelBranchesJumpOnlyToLabelsTheyMayReach) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        std::vector<CAdvCommand::Ptr> owned;
        // The script indexes from 1, so owned[2], owned[3] and owned[4] are records 3, 4 and 5.
        // Labels sit in string slots 14 and 15.
        for (int i = 0; i < 5; ++i) owned.push_back(HandlerKit::Make(10));
        owned[2]->str[14] = "here";
        owned[3]->str[15] = "there";
        owned[4]->str[14] = "here";  // a later twin is never reached
        std::vector<CAdvCommand*> raw;
        for (auto& c : owned) raw.push_back(c.get());
        kit.Program(raw);
        struct Case {
            const char* label;
            int movies;
            int result, position;
        };
        // goto- followed by a label jumps to the first record whose slot 14 or 15 holds that label
        // and returns 4; goto-here lands on 3 and goto-there on 4. A missing prefix, an empty or
        // unknown name, or a differently cased name returns 2 and stays on record 1. ismov- jumps
        // only with movies on and finds only slot-14 labels.
        static constexpr Case kCases[] = {
            {"goto-here", 0, 4, 3},  {"goto-there", 0, 4, 4}, {"goto-", 0, 2, 1},      {"goto-nowhere", 0, 2, 1},
            {"goto-Here", 0, 2, 1},  {"here", 0, 2, 1},       {"ismov-here", 0, 2, 1}, {"ismov-here", 1, 4, 3},
            {"ismov-", 1, 2, 1},     {"ismov-there", 1, 2, 1}, {"", 1, 2, 1},
        };
        // Codes 0 and 1 must give the same result for every case.
        for (int code : {0, 1})
            for (const Case& c : kCases) {
                kit.Options().SetSaved(CSystemConfig::kMovies, c.movies);
                // Each case starts from record 1, so a miss shows as no movement.
                kit.Script().SetCurrent(1);
                CAdvCommand::Ptr branch = HandlerKit::Make(code);
                branch->str[14] = c.label;
                EXPECT_EQ(kit.Run(*branch), c.result) << code << " " << c.label << " " << c.movies;
                EXPECT_EQ(kit.Script().GetCurrentIndex(), c.position) << code << " " << c.label;
            }
    });
}

TEST(AdvHandlers, EffectCommandTakesOneOfItsSixSoundPaths) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        struct Case {
            int fade, delay, loop, repeat;
            const char* play;
            std::int32_t flag;
        };
        // A nonzero repeat selects FadeIn or PlayRepeated, and a zero delay becomes 20. Otherwise
        // a loop with a delay selects the After forms, and every other case starts at once. Value
        // 32 gets 60 with 0x8000 for a loop without repeat, and with 0x10000 in every other case.
        static const Case kCases[] = {
            {300, 0, 1, 2, "FadeIn 23 2 300 20", 0x10000},
            {300, 500, 0, 3, "FadeIn 23 3 300 500", 0x10000},
            {300, 500, 1, 0, "FadeInPlayAfter 23 300 loop 500", 0x8000},
            {300, 0, 0, 0, "FadeInPlay 23 300 once", 0x10000},
            {0, 0, 1, 4, "PlayRepeated 23 4 20", 0x10000},
            {0, 250, 0, 4, "PlayRepeated 23 4 250", 0x10000},
            {0, 250, 1, 0, "PlayAfter 23 loop 250", 0x8000},
            {0, 0, 1, 0, "PlayLevels 23 loop", 0x8000},
            {0, 0, 0, 0, "PlayLevels 23 once", 0x10000},
        };
        for (const Case& c : kCases) {
            CAdvCommand::Ptr se = HandlerKit::Make(15);
            // Effect p0 = 2 sounds on channel 21 + 2 = 23, keeps its record in value 32 and text
            // slot 22, and keeps its pan in value 92. p1 is the volume factor.
            se->param = {2, 60, c.fade, c.delay, c.loop, c.repeat, 3};
            se->str[0] = "SE_Door.OGG";
            EXPECT_EQ(kit.Run(*se), 2);
            // Volume 50 % of 60, pan code 3 is preset -1.
            EXPECT_EQ(kit.sound.calls, (Calls{"SetVolume 23 30", "SetPanMode 23 -1", "PlayFile 23 se\\se_door.ogg",
                                              c.play}))
                << c.play;
            EXPECT_EQ(kit.State().GetValue(32), 60 | c.flag) << c.play;
            EXPECT_EQ(kit.State().GetValue(92), -1);
            EXPECT_EQ(kit.State().GetText(22), "se\\se_door.ogg");
        }
        // A file that does not load leaves the channel's record as it was.
        kit.State().SetValue(33, 0);
        EXPECT_EQ(kit.Run(15, {3, 60}, "missing"), 2);
        EXPECT_EQ(kit.sound.calls.back(), "PlayFile 24 se\\missing.ogg");
        EXPECT_EQ(kit.State().GetValue(33), 0);
        EXPECT_EQ(kit.State().GetText(23), "");
    });
}

TEST(AdvHandlers, MusicCommandsKeepTheirChannelRecords) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        // Music on channels 0, 5 and 7: 80 % of the factor, the pan code in
        // value 100 + c.
        EXPECT_EQ(kit.Run(12, {0, 50, 0, 1}, "theme"), 2);
        EXPECT_EQ(kit.sound.calls,
                  (Calls{"SetVolume 0 40", "SetPanMode 0 2", "PlayFile 0 bgm\\theme.ogg", "PlayLevels 0 loop"}));
        EXPECT_EQ(kit.State().GetValue(20), 50 | 0x8000);
        EXPECT_EQ(kit.State().GetValue(100), 2);
        EXPECT_EQ(kit.State().GetText(10), "bgm\\theme.ogg");
        kit.Run(12, {5, 100, 1500, 9}, "bgm\\rain");
        EXPECT_EQ(kit.sound.calls, (Calls{"SetVolume 5 80", "PlayFile 5 bgm\\rain.ogg", "FadeInPlay 5 1500 loop"}));
        kit.Run(12, {7, 100}, "night");
        // Channel 7's record is value 20 + 7.
        EXPECT_EQ(kit.State().GetValue(27), 100 | 0x8000);

        // Volume: only playing channels of 0..5 fade; the flag stays.
        EXPECT_EQ(kit.Run(14, {6, 25, 900}), 2);
        EXPECT_EQ(kit.sound.calls, (Calls{"FadeVolume 0 900 20", "FadeVolume 5 900 20"}));
        EXPECT_EQ(kit.State().GetValue(20), 25 | 0x8000);
        EXPECT_EQ(kit.State().GetValue(21), 0);
        // Pan: code 4 is preset -2, stored for the playing channels only.
        EXPECT_EQ(kit.Run(27, {6, 4, 600}), 2);
        EXPECT_EQ(kit.sound.calls, (Calls{"GlidePan 0 600 -2", "GlidePan 5 600 -2"}));
        EXPECT_EQ(kit.State().GetValue(105), -2);
        // Channel 1 was never started, so its value 101 stays 0.
        EXPECT_EQ(kit.State().GetValue(101), 0);

        // Stop with p0 = 6: channels 0 to 5, not 6 to 9.
        EXPECT_EQ(kit.Run(13, {6, 0}), 2);
        EXPECT_EQ(kit.sound.calls, (Calls{"Stop 0", "Stop 1", "Stop 2", "Stop 3", "Stop 4", "Stop 5"}));
        for (int c = 0; c < 6; ++c) EXPECT_EQ(kit.State().GetValue(20 + c), 0);
        EXPECT_EQ(kit.State().GetValue(27), 100 | 0x8000);
        // A single channel with time 2000 fades out instead, and its record still clears.
        EXPECT_EQ(kit.Run(13, {7, 2000}), 2);
        EXPECT_EQ(kit.sound.calls, (Calls{"FadeOut 7 2000"}));
        EXPECT_EQ(kit.State().GetValue(27), 0);

        // Effects: volume and pan follow either playing flag; stop clears.
        kit.Run(15, {0, 40, 0, 0, 1}, "a");
        kit.Run(15, {1, 40}, "b");
        // 50 % of 80 is 40, sent to channels 21 and 22. The factor in the records changes, but the
        // flags stay.
        EXPECT_EQ(kit.Run(17, {6, 80, 100}), 2);
        EXPECT_EQ(kit.sound.calls, (Calls{"FadeVolume 21 100 40", "FadeVolume 22 100 40"}));
        EXPECT_EQ(kit.State().GetValue(30), 80 | 0x8000);
        EXPECT_EQ(kit.State().GetValue(31), 80 | 0x10000);
        // Effect 1 with pan code 2 glides to preset 1 on channel 22, stored in value 91.
        EXPECT_EQ(kit.Run(28, {1, 2, 300}), 2);
        EXPECT_EQ(kit.sound.calls, (Calls{"GlidePan 22 300 1"}));
        EXPECT_EQ(kit.State().GetValue(91), 1);
        // Stopping effects 0 to 5 makes six Stop calls, starting at channel 21, and clears both
        // records.
        EXPECT_EQ(kit.Run(16, {6, 0}), 2);
        EXPECT_EQ(kit.sound.calls.size(), 6u);
        EXPECT_EQ(kit.sound.calls.front(), "Stop 21");
        EXPECT_EQ(kit.State().GetValue(30), 0);
        EXPECT_EQ(kit.State().GetValue(31), 0);
    });
}

TEST(AdvHandlers, MessageVoiceFollowsTheSpeakerSwitchesAndFitsTheHistory) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        CAdvCommand::Ptr m = HandlerKit::Make(3);
        m->param = {1, 0, 2, 40};
        m->str[0] = "a b c";
        m->str[2] = "nod_001";
        // The message returns 1, where the sound commands above return 2.
        EXPECT_EQ(kit.Run(*m), 1);
        // The factor is forced to 100; pan code 1 is preset 2.
        EXPECT_EQ(kit.sound.calls, (Calls{"HaltChannel 11", "HaltChannel 11", "PlayFile 11 voice\\nod_001.ogg",
                                          "SetPanMode 11 2", "SetVolume 11 100", "PlayLevels 11 once"}));
        // Entry 0 is the newest history record.
        TextHistoryRecord record;
        ASSERT_TRUE(CTextHistory::Global().GetFull(0, record));
        EXPECT_EQ(record.GetText(), "a b c");
        EXPECT_EQ(record.GetVoice(), "voice\\nod_001.ogg");
        EXPECT_EQ(record.volume, 100);
        EXPECT_TRUE(kit.adv->IsMessageShown());

        struct Case {
            int speaker;
            const char* voice;
            int option;  // switched off
            bool plays;
        };
        // Speaker 2 follows switch kVoiceFirst + 1. Speaker 15 follows a switch chosen by the
        // voice name's prefix: fuk_ uses kVoiceFirst, kki_ uses kVoiceFirst + 6, and an unknown
        // prefix plays. Speaker 17 follows kVoiceFirst + 6, speaker 9 ignores kVoiceFirst, and an
        // empty voice never plays.
        static constexpr Case kCases[] = {
            {2, "nod_002", CSystemConfig::kVoiceFirst + 1, false}, {2, "nod_002", CSystemConfig::kVoiceFirst, true},
            {15, "fuk_003", CSystemConfig::kVoiceFirst, false},    {15, "kki_003", CSystemConfig::kVoiceFirst + 6, false},
            {15, "xyz_003", CSystemConfig::kVoiceFirst, true},     {17, "any", CSystemConfig::kVoiceFirst + 6, false},
            {9, "any", CSystemConfig::kVoiceFirst, true},          {1, "", CSystemConfig::kVoiceFirst + 1, false},
        };
        for (const Case& c : kCases) {
            // All seven voice switches are turned on first, then the case's one switch is turned
            // off.
            for (int o = 0; o < 7; ++o) kit.Options().SetSaved(CSystemConfig::kVoiceFirst + o, 1);
            kit.Options().SetSaved(c.option, 0);
            m->param[2] = c.speaker;
            m->str[2] = c.voice;
            kit.Run(*m);
            // When the voice plays, PlayFile comes third, after the two halts.
            const bool played = kit.sound.calls.size() > 2 && kit.sound.calls[2].rfind("PlayFile 11", 0) == 0;
            EXPECT_EQ(played, c.plays) << c.speaker << " " << c.voice;
            EXPECT_TRUE(kit.adv->IsMessageShown());
        }

        // A voice path the history cannot hold is no voice; a long text is
        // cut there before its last whole character.
        kit.Options().SetSaved(CSystemConfig::kVoiceFirst, 1);
        m->param[2] = 1;
        m->str[2] = std::string(60, 'v');
        std::string text = "x";
        // The text is 1 + 200 * 2 = 401 bytes. The history keeps 255 of them, that is "x" and 127
        // two-byte characters, and the message length is 401 / 2 = 200.
        for (int i = 0; i < 200; ++i) text += "\x82\xa0";
        m->str[0] = text;
        kit.Run(*m);
        // Only the two halts remain; no PlayFile is issued for the over-long voice.
        EXPECT_EQ(kit.sound.calls, (Calls{"HaltChannel 11", "HaltChannel 11"}));
        ASSERT_TRUE(CTextHistory::Global().GetFull(0, record));
        EXPECT_EQ(record.GetVoice(), "");
        EXPECT_EQ(record.GetText(), text.substr(0, 255));
        EXPECT_EQ(kit.adv->GetMessageLength(), static_cast<int>(text.size() / 2));
    });
}

TEST(AdvHandlers, MessageEffectCodeNamesTheCharacterEffect) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        struct Case {
            int p4, kind;
        };
        // 0 types with effect 1, 1 and 2 show plainly, k takes k - 1 up to
        // 6 (grow and fade); past that no effect is named.
        constexpr Case kCases[] = {{0, CTextWindow::kEffectFade},     {1, CTextWindow::kEffectPlain},
                                   {2, CTextWindow::kEffectPlain},    {3, CTextWindow::kEffectZoom},
                                   {4, CTextWindow::kEffectGrow},     {5, CTextWindow::kEffectZoomFade},
                                   {6, CTextWindow::kEffectGrowFade}, {7, CTextWindow::kEffectPlain},
                                   {-1, CTextWindow::kEffectPlain}};
        for (const Case& c : kCases) {
            CAdvCommand::Ptr m = HandlerKit::Make(3);
            // Only p4 varies, on a fresh one-character message each time.
            m->param = {1, 0, 1, 0, c.p4};
            m->str[0] = "a";
            kit.Run(*m);
            EXPECT_EQ(kit.adv->GetMessageText().GetCurrentWindow().GetEffectKind(), c.kind) << "p4 " << c.p4;
        }
    });
}

TEST(AdvHandlers, PictureCommandLooksAheadForTheEffectThatShowsIt) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        CAdvPictureLayers& layers = kit.adv->GetPictureLayers();
        // 34 then 11 before the next message: the effect command is told.
        CAdvCommand::Ptr pose = HandlerKit::Make(34);
        pose->param = {7, 0, 1};
        pose->str[0] = "tn_a_20";
        CAdvCommand::Ptr idle = HandlerKit::Make(10);
        CAdvCommand::Ptr effect = HandlerKit::Make(11);
        CAdvCommand::Ptr message = HandlerKit::Make(3);
        // The program runs picture, then a code-10 command, then the effect, then the message that
        // bounds the look-ahead.
        std::vector<CAdvCommand*> held = kit.Program({pose.get(), idle.get(), effect.get(), message.get()});
        EXPECT_EQ(kit.Run(*held[0]), 2);
        EXPECT_EQ(layers.GetPendingName(1), std::string("sc\\tn_a_10.txt"));
        EXPECT_EQ(kit.State().GetText(CAdvScene::kSlotCharacter), "sc\\tn_a_10.txt");
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueHeroine), 1);
        EXPECT_EQ(kit.State().GetValue(9), 7);
        EXPECT_EQ(kit.State().GetValue(6), 0);  // p2 set: not counted as shown
        // The picture command writes its layer, mode and value into the effect's params 10 to 13,
        // and the effect clears them after it runs.
        EXPECT_EQ(held[2]->param[10], 1);
        EXPECT_EQ(held[2]->param[11], 1);
        EXPECT_EQ(held[2]->param[12], 7);
        EXPECT_EQ(held[2]->param[13], 1);
        // The effect shows layer 1 with mode 1 and value 7, then forgets.
        EXPECT_EQ(kit.Run(*held[2]), 1);
        EXPECT_EQ(layers.GetLayerMode(1), 1);
        EXPECT_EQ(layers.GetStoredValue(1), 7);
        for (int p = 10; p <= 13; ++p) EXPECT_EQ(held[2]->param[p], 0);

        // A message first: shown at once here, mode 2 for p2 = 0.
        pose->param = {3, 0, 0};
        pose->str[0] = "ev_10";
        held = kit.Program({pose.get(), message.get(), effect.get()});
        EXPECT_EQ(kit.Run(*held[0]), 1);
        EXPECT_EQ(held[0]->param[15], 1);  // an event picture, kept for next time
        EXPECT_EQ(held[2]->param[10], 0);
        EXPECT_EQ(layers.GetLayerMode(0), 2);
        EXPECT_EQ(layers.GetStoredValue(0), 3);
        EXPECT_EQ(kit.State().GetText(CAdvScene::kSlotBackground), "cg\\ev_10.txt");
        EXPECT_EQ(kit.State().GetValue(6), 1);
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueCgBackground), 1);

        // A name whose letter decides nothing keeps the command's last kind.
        held[0]->str[0] = "x_10";
        EXPECT_EQ(kit.Run(*held[0]), 1);
        // The cg folder comes from the previous run of the same command.
        EXPECT_EQ(layers.GetPendingName(0), std::string("cg\\x_10.txt"));

        // A cycle of links without message or effect ends the walk.
        held = kit.Program({pose.get(), idle.get(), idle.get()});
        // The first walk meets a cycle back to the first record, and the second a record linked to
        // itself. Both end and return 1.
        held[2]->link[0] = held[0];
        EXPECT_EQ(kit.Run(*held[0]), 1);
        held[1]->link[0] = held[1];
        EXPECT_EQ(kit.Run(*held[0]), 1);
    });
}

TEST(AdvHandlers, BackgroundsComeFromTheListedFolder) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        struct Case {
            const char* name;
            const char* path;
            int fromCg;
        };
        static constexpr Case kCases[] = {
            {"adv_room", "bg\\adv_room.bmp", 0},
            {"BG\\ADV_ROOM.BMP", "bg\\adv_room.bmp", 0},
            {"cmd_cg_room", "cg\\cmd_cg_room.bmp", 1},
        };
        for (const Case& c : kCases) {
            EXPECT_EQ(kit.Run(4, {}, c.name), 2);
            EXPECT_EQ(kit.adv->GetPictureLayers().GetPendingName(0), std::string(c.path));
            EXPECT_EQ(kit.State().GetText(CAdvScene::kSlotBackground), c.path);
            EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueBackground), 1);
            EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueCgBackground), c.fromCg);
        }
        // Code 44 clears the background value.
        EXPECT_EQ(kit.Run(44), 2);
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueBackground), 0);
        // Placed layers: values and name slot; 10 removes all.
        EXPECT_EQ(kit.Run(8, {4, 120, -30}, "sc\\adv_girl_b.bmp"), 2);
        EXPECT_EQ(kit.State().GetValue(54), 1);
        EXPECT_EQ(kit.State().GetValue(64), 120);
        EXPECT_EQ(kit.State().GetValue(74), -30);
        EXPECT_EQ(kit.State().GetText(CAdvScene::kSlotPlaced + 4), "sc\\adv_girl_b.bmp");
        kit.Run(8, {9, 1, 2}, "sc\\adv_girl_c.bmp");
        // p0 = 10 clears every placed layer, including layer 9's value 59.
        EXPECT_EQ(kit.Run(9, {10}), 2);
        EXPECT_EQ(kit.State().GetValue(54), 0);
        EXPECT_EQ(kit.State().GetValue(59), 0);
        // Waits: 64-bit frames; nothing while Control is held.
        EXPECT_EQ(kit.Run(20, {INT_MAX}), 1);
        EXPECT_EQ(kit.adv->GetWaitFrames(), static_cast<int>(30LL * INT_MAX / 1000));
        EXPECT_EQ(kit.Run(20, {-500}), 1);
        EXPECT_EQ(kit.adv->GetWaitFrames(), 0);
        // While skipping (here the skip mode over every message) no wait arms.
        kit.Options().SetSaved(CSystemConfig::kSkipReadOnly, 0);
        kit.State().SetValue(CAdvScene::kValueSkip, 1);
        ASSERT_TRUE(kit.adv->IsSkipping());
        EXPECT_EQ(kit.Run(21), 1);
        EXPECT_FALSE(kit.adv->IsWaitArmed());
        EXPECT_EQ(kit.Run(20, {1000}), 1);
        EXPECT_FALSE(kit.adv->IsWaitArmed());
        kit.State().SetValue(CAdvScene::kValueSkip, 0);
        // With skipping off the same wait arms, and 1000 ms gives 30 frames.
        EXPECT_EQ(kit.Run(20, {1000}), 1);
        EXPECT_TRUE(kit.adv->IsWaitArmed());
        EXPECT_EQ(kit.adv->GetWaitFrames(), 30);
    });
}

TEST(AdvHandlers, HostileCommandsChangeNothingOutsideTheirFields) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        kit.Script().Clear();
        // The string is one short of kStringSize, the longest a command's string slot holds.
        const std::string huge(CAdvCommand::kStringSize - 1, 'e');
        // Over-long names: no path is built, nothing is loaded or stored.
        for (int code : {4, 6, 8, 12, 15, 34, 37, 43, 45}) {
            const StateSnapshot before(kit.State());
            CAdvCommand::Ptr c = HandlerKit::Make(code);
            for (std::string& s : c->str) s = huge;
            EXPECT_EQ(kit.Run(*c), 2) << code;
            EXPECT_TRUE(StateSnapshot(kit.State()) == before) << code;
            EXPECT_TRUE(kit.sound.calls.empty()) << code;
        }
        // Indexes out of range.
        for (int code : {8, 9, 12, 13, 14, 15, 16, 17, 27, 28})
            for (std::int32_t p0 : {-1, 11, 99, INT_MIN, INT_MAX}) {
                const StateSnapshot before(kit.State());
                // The other parameters would be valid, so p0 alone must stop the command.
                EXPECT_EQ(kit.Run(code, {p0, 50, 1, 2, 1, 1, 2}, "ok"), 2) << code << " " << p0;
                EXPECT_TRUE(StateSnapshot(kit.State()) == before) << code << " " << p0;
                EXPECT_TRUE(kit.sound.calls.empty()) << code << " " << p0;
            }
        // Effect 99 over the longest time; a handed-over layer out of 0..3.
        CAdvCommand::Ptr effect = HandlerKit::Make(11);
        effect->param[0] = 99;
        effect->param[1] = INT_MAX;
        effect->param[10] = 1;
        effect->param[13] = 7;
        const StateSnapshot before(kit.State());
        // Even so, the effect returns 1 and clears the handed-over params.
        EXPECT_EQ(kit.Run(*effect), 1);
        EXPECT_EQ(effect->param[10], 0);
        EXPECT_EQ(effect->param[13], 0);
        // Code 22 and a message with out-of-range codes must also leave the snapshot unchanged.
        EXPECT_EQ(kit.Run(22, {99, 0}), 1);
        EXPECT_EQ(kit.Run(3, {99, 0, 99, 0, 99}, huge), 1);
        EXPECT_TRUE(StateSnapshot(kit.State()) == before);
        // Huge volume factors stay clear of the playing flags.
        kit.Run(15, {0, INT_MAX, 0, 0, 0, 0}, "s");
        // INT_MAX is held to 0x7FFF in the record, below both flags, and the volume heard is
        // capped at 100.
        EXPECT_EQ(kit.State().GetValue(30), 0x7FFF | 0x10000);
        EXPECT_EQ(kit.sound.calls.front(), "SetVolume 21 100");
    });
}

TEST(AdvHandlers, TheCommandCoverageScenarioPlaysToItsEnd) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CTextHistory::Global().Clear();
        r.Frame(2);
        r.MoveMouse(320, 200);
        r.Switcher().RequestScene(kScreenGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame));
        CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
        CAdvScene* adv = host->GetAdvScene();
        // Movies on: the picture with a movie shows its frames; the "ismov-"
        // label still finds nothing (its target is a second label).
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kMovies, 1);
        StartSceneScript(*adv, demo::kCmdScript);
        host->RequestGameScene(kGameSceneAdventure);
        // Each message is clicked away once it stands fully typed.
        int shown = 0;
        // At most 40 messages are waited for, and the loop ends as soon as the flow scene takes
        // over.
        for (int guard = 0; guard < 40 && host->GetCurrentType() != kGameSceneFlow; ++guard) {
            // Each wait allows up to 400 frames for the flow scene or a fully typed message newer
            // than the last one counted.
            const bool waiting = r.FrameUntil(
                [&] {
                    return host->GetCurrentType() == kGameSceneFlow ||
                           (adv->IsMessageShown() && !adv->GetMessageText().IsBusy() &&
                            CTextHistory::Global().GetCount() > shown);
                },
                400);
            ASSERT_TRUE(waiting) << "stuck after message " << shown << " at " << adv->GetAdvScript().GetCurrentIndex();
            if (host->GetCurrentType() == kGameSceneFlow) break;
            shown = CTextHistory::Global().GetCount();
            r.Frame(2);
            r.SaveFrame("cmd_demo_" + std::to_string(shown));
            // By the fifth message the scenario's movie picture is on layer 0.
            if (shown == 5) {
                // The picture with a movie opened the scenario's movie.
                EXPECT_TRUE(adv->GetPictureLayers().GetMovieLayer().GetMovie().IsOpen());
                EXPECT_EQ(adv->GetPictureLayers().GetLayerKind(0), CAdvPictureLayers::kWithMovie);
            }
            r.Click();
            r.Frame(2);
        }
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
        // Eight messages in all; since entry 0 is the newest, history index 7 - i holds message i.
        ASSERT_EQ(CTextHistory::Global().GetCount(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(CTextHistory::Global().GetText(7 - i), demo::kCmdMessages[i]);
        CGameState& state = *r.Game().GetGameState();
        // The scenario ends with music, rain and decoration off and the room as the background.
        EXPECT_EQ(state.GetValue(20), 0);  // music stopped
        EXPECT_EQ(state.GetValue(CAdvScene::kValueRain), 0);
        EXPECT_EQ(state.GetValue(CAdvScene::kValueDecoration), 0);
        EXPECT_EQ(state.GetText(CAdvScene::kSlotBackground), "bg\\adv_room.bmp");
    });
}

TEST(AdvHandlers, ScenePicturesEventPicturesAndSceneParts) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        HandlerKit kit(r);
        CAdvPictureLayers& layers = kit.adv->GetPictureLayers();
        // A scene listed with its own picture in slot 2 shows that one.
        {
            // The list is written into the working folder and reloaded, so the scene command reads
            // this content.
            std::ofstream list("cfg/sclist.txt", std::ios::binary);
            list << "#sc sc\\cmd_scene.bmp none 7\r\nsc\\tm_scene.txt\r\n##\r\n";
        }
        kit.adv->GetScriptList().Load();
        EXPECT_EQ(kit.Run(6, {}, "cmd_scene"), 2);
        EXPECT_EQ(layers.GetPendingName(1), std::string("sc\\tm_scene.txt"));
        EXPECT_EQ(kit.State().GetText(CAdvScene::kSlotCharacter), "sc\\tm_scene.txt");
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueHeroine), 4);
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueScenePicture), 1);
        // A name not in the list falls back to sc\, lower-cased.
        EXPECT_EQ(kit.Run(6, {}, "Other.bmp"), 2);
        EXPECT_EQ(layers.GetPendingName(1), std::string("sc\\other.bmp"));
        EXPECT_EQ(kit.Run(7), 2);
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueScenePicture), 0);

        // A picture with a looping movie; an event picture as text.
        EXPECT_EQ(kit.Run(43, {1}, "clip"), 2);  // s1 empty: no picture
        EXPECT_EQ(kit.State().GetValue(6), 0);
        CAdvCommand::Ptr movie = HandlerKit::Make(43);
        movie->param[0] = 1;
        movie->str[0] = "Clip";
        movie->str[1] = "pic.txt";
        EXPECT_EQ(kit.Run(*movie), 2);
        EXPECT_EQ(layers.GetPendingName(0), std::string("cg\\pic.txt@mov\\clip.wmv%"));
        EXPECT_EQ(kit.State().GetText(CAdvScene::kSlotBackground), "cg\\pic.txt@mov\\clip.wmv%");
        EXPECT_EQ(layers.GetLayerMode(0), 2);
        for (int n : {6, 16}) EXPECT_EQ(kit.State().GetValue(n), 1);
        EXPECT_EQ(kit.Run(45, {}, "cmd_event"), 2);
        EXPECT_EQ(layers.GetPendingRequest(0), CAdvPictureLayers::kNone);  // applied by its transition
        EXPECT_TRUE(layers.IsLayerUsed(0));
        EXPECT_EQ(kit.State().GetText(CAdvScene::kSlotBackground), "cg\\cmd_event.bmp");

        // Pose values, rain and decoration.
        EXPECT_EQ(kit.Run(36, {5}), 1);
        // Code 36 stores its value on all four layers and in value 9.
        for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(layers.GetStoredValue(layer), 5);
        EXPECT_EQ(kit.State().GetValue(9), 5);
        // p0 = 15 is kept as the rain angle.
        EXPECT_EQ(kit.Run(30, {15}), 1);
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueRain), 1);
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueRainAngle), 15);
        EXPECT_EQ(kit.Run(31), 1);
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueRain), 0);
        EXPECT_EQ(kit.Run(41), 2);
        EXPECT_TRUE(layers.IsDecorationOn());
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueDecoration), 1);
        EXPECT_EQ(kit.Run(42), 2);
        EXPECT_FALSE(layers.IsDecorationOn());
        // Without screen effects the decoration stays off but is remembered.
        kit.Options().SetSaved(CSystemConfig::kScreenEffects, 0);
        EXPECT_EQ(kit.Run(41), 2);
        EXPECT_FALSE(layers.IsDecorationOn());
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueDecoration), 1);
        // ... and an effect command still shows what was set, at once.
        kit.Run(4, {}, "adv_room");
        EXPECT_EQ(kit.Run(11, {2, 1000}), 1);
        EXPECT_EQ(layers.GetPendingRequest(0), CAdvPictureLayers::kNone);
        EXPECT_TRUE(layers.IsLayerUsed(0));
    });
}
