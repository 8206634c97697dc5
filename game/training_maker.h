// Makes the training scenes for the in-game host: types 6 (selection) to 10
// (summary); null for any other type.
#pragma once

class CGameScene;

CGameScene* MakeTrainingScene(int type);
