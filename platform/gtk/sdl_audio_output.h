// The desktop's sound output: SDL's audio device (PipeWire, PulseAudio, ALSA,
// whatever SDL finds) pulls the mix from its own thread. With no device the mix
// is pulled by a silent real-time clock, so sounds still start, play and end on
// time and the game goes on without sound.
#pragma once

#include <string>

#include "platform/audio_output.h"

class CSdlAudioOutput : public CAudioOutput {
public:
    explicit CSdlAudioOutput(CAudioMixer& mixer);
    ~CSdlAudioOutput() override;

    bool Open() override;
    bool IsRealTime() const override { return true; }
    // Stops pulling and closes the device.
    void Close();
    // True when an SDL device is open; false while the silent clock stands in.
    bool HasDevice() const { return m_Device != 0; }
    // SDL's driver name ("pipewire", "pulseaudio", "alsa", ...), empty without a device.
    const std::string& GetDriverName() const { return m_Driver; }

private:
    static void _Callback(void* self, unsigned char* stream, int bytes);

    CAudioMixer& m_Mixer;
    CAudioPump m_SilentPump;
    std::uint32_t m_Device = 0;
    bool m_Opened = false;
    bool m_SdlStarted = false;
    std::string m_Driver;
};
