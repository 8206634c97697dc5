#include "platform/gtk/sdl_audio_output.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio.h"
#include "platform/audio_mixer.h"

CSdlAudioOutput::CSdlAudioOutput(CAudioMixer& mixer) : m_Mixer(mixer), m_SilentPump(mixer, nullptr) {}

CSdlAudioOutput::~CSdlAudioOutput() { Close(); }

bool CSdlAudioOutput::Open() {
    if (m_Opened) return true;
    m_Opened = true;
    // The end signals are the program's own (end_signals.h): SDL would turn
    // them into quit events that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        m_SdlStarted = true;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kMixRate);
        want.format = AUDIO_S16SYS;
        want.channels = kMixChannels;
        want.samples = 1024;
        want.callback = &CSdlAudioOutput::_Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts our format to the device's itself.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_Device != 0) {
            if (const char* driver = SDL_GetCurrentAudioDriver()) m_Driver = driver;
            m_Mixer.SetPullFrames(have.samples);
            SDL_PauseAudioDevice(m_Device, 0);
            return true;
        }
    }
    std::fprintf(stderr, "sound: no audio device (%s); running silent\n", SDL_GetError());
    m_Mixer.SetPullFrames(441);
    m_SilentPump.Start();
    return true;
}

void CSdlAudioOutput::Close() {
    m_SilentPump.Stop();
    if (m_Device != 0) {
        SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }
    if (m_SdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The library whole: its D-Bus connection and the rest of what its
        // start opened are released only here.
        SDL_Quit();
        m_SdlStarted = false;
    }
    m_Driver.clear();
    m_Opened = false;
}

void CSdlAudioOutput::_Callback(void* self, unsigned char* stream, int bytes) {
    auto* output = static_cast<CSdlAudioOutput*>(self);
    DWORD frames = static_cast<DWORD>(bytes) / (kMixChannels * sizeof(std::int16_t));
    output->m_Mixer.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

std::unique_ptr<CAudioOutput> CreateDesktopAudioOutput() {
    static CSdlAudioOutput* s_Output = nullptr;
    auto output = std::make_unique<CSdlAudioOutput>(GetAudioMixer());
    s_Output = output.get();
    // The process's output is never destroyed; its device thread is stopped
    // before the process exits.
    std::atexit([] {
        if (s_Output) s_Output->Close();
    });
    return output;
}
