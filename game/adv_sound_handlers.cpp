// Sound commands: music on channels 0 to 9, effects on channels 21 to 30;
// play, stop, volume and pan. The save state keeps for each channel its
// volume factor with a playing flag (bit 15: looping, bit 16: once), its pan
// preset and its file, so that a loaded save can restart them.
#include <memory>

#include "game/adv_handler_base.h"
#include "game/adv_handler_groups.h"

namespace {

constexpr std::int32_t kLooping = 0x8000;
constexpr std::int32_t kOnce = 0x10000;
constexpr int kChannelsPerGroup = 10;
// p0 = 6 in a stop, volume or pan command means channels 0 to 5 of the group.
constexpr int kAllCode = 6;
constexpr int kAllCount = 6;

// One group of story channels.
struct SoundGroup {
    int firstChannel;  // sound-manager channel of index 0
    int firstValue;    // save-state volume and flags
    int firstPan;      // save-state pan preset
    int firstSlot;     // save-state file
    int option;        // options value of the group's volume
    std::int32_t flags;  // the playing flags the group's commands look for
};
constexpr SoundGroup kMusic{0, 20, 100, CAdvScene::kSlotMusic, CSystemConfig::kMusicVolume, kLooping};
constexpr SoundGroup kEffects{21, 30, 90, CAdvScene::kSlotEffect, CSystemConfig::kSoundVolume, kLooping | kOnce};

// A volume factor as stored beside the playing flags (kept clear of them).
std::int32_t Factor(std::int32_t p) { return std::clamp<std::int32_t>(p, 0, 0x7FFF); }

class CSoundHandler : public CAdvHandler {
public:
    CSoundHandler(CAdvScene& scene, const SoundGroup& group) : CAdvHandler(scene), m_Group(group) {}

protected:
    // The indexes p0 names: itself (0..9), or 0 to 5 for 6 when allowed;
    // false for any other.
    static bool _Indexes(std::int32_t p0, bool allowAll, int& first, int& last) {
        if (allowAll && p0 == kAllCode) {
            first = 0;
            last = kAllCount - 1;
            return true;
        }
        if (p0 < 0 || p0 >= kChannelsPerGroup) return false;
        first = last = p0;
        return true;
    }
    int _Volume(std::int32_t factor) const { return Scale(_Option(m_Group.option), factor, 100, 0, 100); }

    const SoundGroup& m_Group;
};

// Codes 12 (music) and 15 (effect): load s0 on channel p0 of the group and play.
class CPlayHandler : public CSoundHandler {
public:
    using CSoundHandler::CSoundHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        const bool music = &m_Group == &kMusic;
        int index = 0, last = 0;
        if (!_Indexes(command.param[0], false, index, last)) return 2;
        const std::string path = Path(music ? "bgm\\" : "se\\", command.str[0], "ogg");
        CSoundManagerBase* sound = _Sound();
        if (path.empty() || !sound) return 2;
        const int channel = m_Group.firstChannel + index;
        sound->SetVolume(channel, _Volume(command.param[1]));
        int preset = 0;
        if (PanPreset(command.param[music ? 3 : 6], preset)) {
            sound->SetPanMode(channel, preset);
            _SetValue(m_Group.firstPan + index, preset);
        }
        if (music) _MarkViewed(path);
        if (!sound->PlayFile(channel, path)) return 2;
        std::int32_t flag = kLooping;
        if (music) {
            if (command.param[2] != 0) sound->FadeInPlay(channel, command.param[2], true);
            else sound->PlayLevels(channel, true);
        } else {
            flag = _PlayEffect(*sound, channel, command);
        }
        _SetValue(m_Group.firstValue + index, Factor(command.param[1]) | flag);
        _SetText(m_Group.firstSlot + index, path);
        return 2;
    }

private:
    // p2 fade-in time, p3 delay, p4 looping (1), p5 repeat count.
    static std::int32_t _PlayEffect(CSoundManagerBase& sound, int channel, const CAdvCommand& command) {
        const std::int32_t fade = command.param[2], delay = command.param[3], repeat = command.param[5];
        const bool loop = command.param[4] == 1;
        const DWORD delayOr20 = delay != 0 ? static_cast<DWORD>(delay) : 20;
        if (fade != 0 && repeat != 0) sound.FadeIn(channel, repeat, fade, delayOr20);
        else if (fade != 0 && delay != 0) sound.FadeInPlayAfter(channel, fade, loop, static_cast<DWORD>(delay));
        else if (fade != 0) sound.FadeInPlay(channel, fade, loop);
        else if (repeat != 0) sound.PlayRepeated(channel, repeat, delayOr20);
        else if (delay != 0) sound.PlayAfter(channel, loop, static_cast<DWORD>(delay));
        else sound.PlayLevels(channel, loop);
        return loop && repeat == 0 ? kLooping : kOnce;
    }
};

// Codes 13 (music) and 16 (effects): stop, fading out over p1 ms when set.
class CStopHandler : public CSoundHandler {
public:
    using CSoundHandler::CSoundHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        int first = 0, last = 0;
        if (!_Indexes(command.param[0], true, first, last)) return 2;
        CSoundManagerBase* sound = _Sound();
        for (int index = first; index <= last; ++index) {
            const int channel = m_Group.firstChannel + index;
            if (sound) {
                if (command.param[1] != 0) sound->FadeOut(channel, command.param[1]);
                else sound->Stop(channel);
            }
            _SetValue(m_Group.firstValue + index, 0);
        }
        return 2;
    }
};

// Codes 14 (music) and 17 (effects): playing channels fade over p2 ms to the
// volume factor p1; their playing flag is kept.
class CVolumeHandler : public CSoundHandler {
public:
    using CSoundHandler::CSoundHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        int first = 0, last = 0;
        if (!_Indexes(command.param[0], true, first, last)) return 2;
        CSoundManagerBase* sound = _Sound();
        for (int index = first; index <= last; ++index) {
            const std::int32_t value = _Value(m_Group.firstValue + index);
            const std::int32_t flags = value & m_Group.flags;
            if (flags == 0) continue;
            _SetValue(m_Group.firstValue + index, Factor(command.param[1]) | flags);
            if (sound) sound->FadeVolume(m_Group.firstChannel + index, command.param[2], _Volume(command.param[1]));
        }
        return 2;
    }
};

// Codes 27 (music) and 28 (effects): playing channels glide over p2 ms to the
// pan of p1.
class CPanHandler : public CSoundHandler {
public:
    using CSoundHandler::CSoundHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        int first = 0, last = 0, preset = 0;
        if (!_Indexes(command.param[0], true, first, last) || !PanPreset(command.param[1], preset)) return 2;
        CSoundManagerBase* sound = _Sound();
        for (int index = first; index <= last; ++index) {
            if ((_Value(m_Group.firstValue + index) & m_Group.flags) == 0) continue;
            _SetValue(m_Group.firstPan + index, preset);
            if (sound) sound->GlidePan(m_Group.firstChannel + index, command.param[2], preset);
        }
        return 2;
    }
};

}  // namespace

void InstallSoundHandlers(CAdvHandlerSet& set, CAdvScene& scene) {
    set.SetHandler(12, std::make_unique<CPlayHandler>(scene, kMusic));
    set.SetHandler(13, std::make_unique<CStopHandler>(scene, kMusic));
    set.SetHandler(14, std::make_unique<CVolumeHandler>(scene, kMusic));
    set.SetHandler(15, std::make_unique<CPlayHandler>(scene, kEffects));
    set.SetHandler(16, std::make_unique<CStopHandler>(scene, kEffects));
    set.SetHandler(17, std::make_unique<CVolumeHandler>(scene, kEffects));
    set.SetHandler(27, std::make_unique<CPanHandler>(scene, kMusic));
    set.SetHandler(28, std::make_unique<CPanHandler>(scene, kEffects));
}
