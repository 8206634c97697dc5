// What the updater's fuzz targets share: the headless backend (a message box
// is answered and forgotten), a scratch folder of the process removed at exit,
// and files written into it by host path.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/paths.h"

namespace update_fuzz {

inline std::string& ScratchFolder() {
    static std::string folder;
    return folder;
}

// Called once from LLVMFuzzerInitialize.
inline void Start() {
    InstallBackend(CreateHeadlessBackend());
    GetHeadlessBackend()->SetUnscriptedHandler([](const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) __builtin_trap();
    ScratchFolder() = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(ScratchFolder(), ec);
    });
}

// Host path of relative inside the scratch folder.
inline std::string Host(const std::string& relative) { return ScratchFolder() + "/" + relative; }
// The engine's absolute name of the same file.
inline std::string Engine(const std::string& relative) { return HostToEnginePath(Host(relative)); }

inline void Put(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    std::filesystem::path path(Host(relative));
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) __builtin_trap();
    if (size && std::fwrite(data, 1, size, file) != size) __builtin_trap();
    std::fclose(file);
}

// Boxes raised by a broken file are answered; none is kept between inputs.
inline void Forget() { GetHeadlessBackend()->ClearMessageBoxes(); }

}  // namespace update_fuzz
