// The updater's settings file "cfg\init.ini" on any content, read by name
// through the file front and queried as text, integer and number.
#include <cstdint>
#include <string>

#include "tests/fuzz/update_fuzz_kit.h"
#include "update/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    update_fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    update_fuzz::Put("cfg/init.ini", data, size);
    trevlin::CSettings settings;
    if (!settings.Load(update_fuzz::Engine("cfg/init.ini"))) __builtin_trap();
    if (settings.GetCount() > size) __builtin_trap();
    for (const char* key : {"DiskDirectory", "UserDataDirectory", "Width", ""}) {
        if (settings.GetSetting(key).size() > size) __builtin_trap();
        settings.GetSettingInt(key);
        settings.GetSettingFloat(key);
    }
    return 0;
}
