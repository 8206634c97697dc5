// Makes the short story scenes for the in-game host: types 2 (movie), 3 (day
// count) and 5 (choice list); null for any other type.
#pragma once

class CGameScene;

CGameScene* MakeStoryScene(int type);
