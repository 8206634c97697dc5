// The updater's setup-information file "Information.reg" on any content: the
// set-up manager opens it, looks products up, adds one and removes it again.
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "tests/fuzz/update_fuzz_kit.h"
#include "update/setup_manager.h"

namespace {
const char kInformation[] = "xdg/Mottel/SetupInformation/Information.reg";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    update_fuzz::Start();
    setenv("XDG_DATA_HOME", update_fuzz::Host("xdg").c_str(), 1);
    // The program file of the product added below: a record counts as
    // installed only while its program exists.
    update_fuzz::Put("game/Quorvan.exe", reinterpret_cast<const std::uint8_t*>("x"), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    update_fuzz::Put(kInformation, data, size);
    trevlin::CSetupManager manager;
    if (!manager.IsSetupInformationOpen()) __builtin_trap();
    trevlin::CSetupEntry found;
    manager.FindProduct("Quorvan", found);
    manager.IsProductInstalled(std::string(1, '\0'));
    trevlin::CSetupEntry entry;
    entry.m_Name = "Fuzzed product";
    entry.m_InstallDirectory = update_fuzz::Engine("game");
    entry.m_ProgramPath = update_fuzz::Engine("game/Quorvan.exe");
    if (manager.AddProduct(entry)) {
        if (!manager.FindProduct(entry.m_Name, found) || found.m_ProgramPath != entry.m_ProgramPath) __builtin_trap();
        if (!manager.RemoveProduct(entry.m_Name) || manager.FindProduct(entry.m_Name, found)) __builtin_trap();
    }
    return 0;
}
