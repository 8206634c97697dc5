// The message command: the text typed into the message window, the speaker's
// caption, the voice and the history entry.
#include <memory>

#include "game/adv_handler_base.h"
#include "game/adv_handler_groups.h"
#include "game/text_history.h"

namespace {

constexpr int kVoiceChannel = 11;

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The text without its single-byte blanks; double-byte characters are kept
// whole, and a lead byte at the very end ends the text.
std::string WithoutBlanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(c)) {
            if (i + 1 >= text.size()) break;
            out += text[i];
            out += text[++i];
        } else if (c != ' ') {
            out += text[i];
        }
    }
    return out;
}

// The character effect of the message's p4: 0 types with effect 1, 1 and 2
// show plainly, and any other code k takes effect k - 1 (6 is the last,
// grow and fade). Codes past 6 name no effect and show plainly too.
int EffectKind(std::int32_t p4) {
    if (p4 == 0) return 1;
    if (p4 >= 3 && p4 <= 6) return p4 - 1;
    return 0;
}

// Code 3.
class CMessageCommand : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        CSoundManagerBase* sound = _Sound();
        command.param[3] = 100;
        if (sound) sound->HaltChannel(kVoiceChannel);
        m_Scene.ApplyTextSpeed();
        if (sound) sound->HaltChannel(kVoiceChannel);

        const std::int32_t p4 = command.param[4];
        CTextPanel& text = m_Scene.GetMessageText();
        text.SetEffectKind(EffectKind(p4));
        CAdvCaptionPart& caption = m_Scene.GetSpeakerCaption();
        caption.SetCaption(command.param[2]);
        if (m_Scene.GetFrameBars().IsShown()) {
            caption.Appear();
        } else {
            m_Scene.GetFrameBars().SlideIn();
            m_Scene.GetTreeA().HideChild(&text);
        }

        const std::string& written = command.str[0];
        m_Scene.ShowMessage(WithoutBlanks(written));
        if (p4 == 1 || _Option(CSystemConfig::kTextSpeed) == 2) text.ShowAllNow();

        // A voice path the history cannot hold whole is no voice at all.
        std::string voice = Path("voice\\", command.str[2], "ogg");
        if (voice.size() >= TextHistoryRecord::kVoiceSize) voice.clear();
        const bool skipping = m_Scene.IsSkipping();
        if (!voice.empty() && !skipping && sound && _Option(CSystemConfig::kVoiceVolume) != 0 &&
            _SpeakerOn(command.param[2], voice) && sound->PlayFile(kVoiceChannel, voice)) {
            int preset = 0;
            if (PanPreset(command.param[0], preset)) sound->SetPanMode(kVoiceChannel, preset);
            sound->SetVolume(kVoiceChannel,
                             Scale(_Option(CSystemConfig::kVoiceVolume), command.param[3], 100, 0, 100));
            sound->PlayLevels(kVoiceChannel, false);
        }

        // The history cuts the text before its last whole character.
        CTextHistory::Global().Add(command.param[2], written, voice, command.param[0], command.param[3]);
        m_Scene.RefreshReplayButton();
        m_Scene.SetMessageLength(static_cast<int>(written.size() / 2));
        m_Scene.SetAutoDelay(m_Scene.GetMessageLength());
        if (skipping)
            for (int i = 0; i < 10; ++i) caption.Update();
        return 1;
    }

private:
    // The player's voice switch of the speaker: speakers 1 to 5, 16 and 17
    // have their own; speaker 15 is told by the file name's letters 7 to 9.
    bool _SpeakerOn(std::int32_t speaker, const std::string& voice) const {
        int option = -1;
        if (speaker >= 1 && speaker <= 5) option = CSystemConfig::kVoiceFirst + speaker - 1;
        else if (speaker == 16) option = CSystemConfig::kVoiceFirst + 5;
        else if (speaker == 17) option = CSystemConfig::kVoiceFirst + 6;
        else if (speaker == 15 && voice.size() >= 9) {
            static constexpr std::string_view kNames[] = {"fuk", "nod", "iho", "crs", "mai", "kai", "kki"};
            const std::string_view letters = std::string_view(voice).substr(6, 3);
            for (int i = 0; i < 7; ++i)
                if (letters == kNames[i]) option = CSystemConfig::kVoiceFirst + i;
        }
        return option < 0 || _Option(option) != 0;
    }
};

}  // namespace

void InstallTextHandlers(CAdvHandlerSet& set, CAdvScene& scene) {
    set.SetHandler(3, std::make_unique<CMessageCommand>(scene));
}
