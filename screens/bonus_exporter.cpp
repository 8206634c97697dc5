#include "screens/bonus_exporter.h"

#include "game/game_app_main.h"
#include "game/system_settings.h"

bool CBonusExporter::TryGrant(std::int32_t) {
    const CSystemSettings* settings = GetSystemSettings();
    if (!IsSystemVoiceInstalled() || !settings || !settings->GetBonusExport()) return false;
    // The bonus sets and their copying come with the export screen; until
    // then nothing is granted.
    return false;
}
