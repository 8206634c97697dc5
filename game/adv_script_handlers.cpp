// The adventure scene's command set: every code 0 to 45 has its handler.
#include "game/adv_handler_groups.h"
#include "game/adv_handler_set.h"

void InstallScriptHandlers(CAdvHandlerSet& set, CAdvScene& scene) {
    InstallFlowHandlers(set, scene);
    InstallTextHandlers(set, scene);
    InstallPictureHandlers(set, scene);
    InstallSoundHandlers(set, scene);
}
