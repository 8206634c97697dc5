/*
 * Maps a story scene type to a new scene object; unknown types and failed allocations both give
 * null, and the caller owns the result.
 */
#include "game/story_scene_maker.h"

#include <new>

#include "game/choice_list_scene.h"
#include "game/day_count_scene.h"
#include "game/movie_scene.h"

CGameScene* MakeStoryScene(int type) {
    switch (type) {
        case 2:
            return new (std::nothrow) CMovieScene();
        case 3:
            return new (std::nothrow) CDayCountScene();
        case 5:
            return new (std::nothrow) CChoiceListScene();
        default:
            return nullptr;
    }
}
