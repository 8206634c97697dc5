/*
 * Picks the file for a scene's script, loads it into the scene's CAdvScript and replaces the
 * scene's read flags. StartSceneScript also makes command 1 current and records the script in the
 * save state.
 */
#include "engine/scene_script.h"

#include "engine/adv_script.h"
#include "engine/already_read_flags.h"
#include "engine/file.h"
#include "engine/game_state.h"

std::string ChooseSceneScriptFile(const std::string& name, int editionLevel) {
    // Example: "scr\a.txt" at level 1 probes "scr_anm\a.txt"; level 0 or any other prefix keeps
    // name.
    if (name.size() < 4 || name.compare(0, 4, "scr\\") != 0 || editionLevel == 0) return name;
    std::string alt = "scr_anm\\" + name.substr(4);
    CFile probe;
    return probe.Load(alt.c_str()) ? alt : name;
}

bool LoadSceneScriptFile(CAdvScript& script, const std::string& name, int editionLevel) {
    if (script.Load(ChooseSceneScriptFile(name, editionLevel))) return true;
    script.Clear();
    return false;
}

namespace {
void LoadScript(CSceneScriptOwner& scene, const std::string& name) {
    LoadSceneScriptFile(scene.GetAdvScript(), name, scene.GetEditionLevel());
}
}  // namespace

void StartSceneScript(CSceneScriptOwner& scene, const std::string& name) {
    LoadScript(scene, name);
    scene.GetAdvScript().SetCurrent(1);
    ResetSceneReadFlags(scene, name);
    if (CGameState* state = scene.GetGameState()) {
        state->SetText(0, name);
        state->SetValue(10, 1);
        state->SetValue(11, 1);
        state->SetValue(12, 1);
    }
}

void LoadSceneScript(CSceneScriptOwner& scene, const std::string& name) {
    LoadScript(scene, name);
    ResetSceneReadFlags(scene, name);
}

void ResetSceneReadFlags(CSceneScriptOwner& scene, const std::string& name) {
    std::unique_ptr<CAlreadyReadFlags>& flags = scene.GetReadFlags();
    // The old flags are destroyed before the file is probed, so a failed open leaves the scene
    // with none.
    flags.reset();
    long size = 0;
    {
        CFile file;
        if (!file.Load(name.c_str())) return;
        size = file.GetSize();
    }
    flags = std::make_unique<CAlreadyReadFlags>(name, size);
}
