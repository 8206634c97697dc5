// Starting a scenario script in a scene: the script file is chosen (an add-on
// edition prefers its "scr_anm\" copy of a "scr\" script), loaded, given fresh
// read flags and, when started, recorded in the save state.
#pragma once

#include <memory>
#include <string>

class CAdvScript;
class CAlreadyReadFlags;
class CGameState;

// What a scene that plays scripts offers these routines.
class CSceneScriptOwner {
public:
    virtual ~CSceneScriptOwner() = default;
    virtual CAdvScript& GetAdvScript() = 0;
    virtual std::unique_ptr<CAlreadyReadFlags>& GetReadFlags() = 0;
    // The live save state; null when there is none.
    virtual CGameState* GetGameState() = 0;
    // 0 base game, 1 append disc, 2 animation add-on.
    virtual int GetEditionLevel() = 0;
};

// The file to read for name: "scr_anm\<rest>" for "scr\<rest>" in an add-on
// edition (level not 0) when that copy opens, else name.
std::string ChooseSceneScriptFile(const std::string& name, int editionLevel);
// Loads the chosen file into script; a script that does not load is cleared.
bool LoadSceneScriptFile(CAdvScript& script, const std::string& name, int editionLevel);
// Loads the script, makes command 1 current, replaces the read flags, and records
// the script in the save state (text slot 0, values 10 to 12 set to 1).
void StartSceneScript(CSceneScriptOwner& scene, const std::string& name);
// Loads the script and replaces the read flags only.
void LoadSceneScript(CSceneScriptOwner& scene, const std::string& name);
// Saves and drops the current read flags and makes new ones sized from the
// script file (none when it does not open).
void ResetSceneReadFlags(CSceneScriptOwner& scene, const std::string& name);
