/*
 * Maps a scene type number to a newly allocated training scene. It uses nothrow new, so a failed
 * allocation gives null just as an unknown type does; the caller gets the only pointer to the
 * scene.
 */
#include "game/training_maker.h"

#include <new>

#include "game/training_result_scene.h"
#include "game/training_scene.h"
#include "game/training_select_scene.h"
#include "game/training_summary_scene.h"
#include "game/training_visit_scene.h"

CGameScene* MakeTrainingScene(int type) {
    switch (type) {
        case 6:
            return new (std::nothrow) CTrainingSelectScene();
        case 7:
            return new (std::nothrow) CTrainingScene();
        case 8:
            return new (std::nothrow) CTrainingVisitScene();
        case 9:
            return new (std::nothrow) CTrainingResultScene();
        case 10:
            return new (std::nothrow) CTrainingSummaryScene();
        default:
            return nullptr;
    }
}
