// One trainee's window of the training scenes: the window panel with its
// inner background picture and the trainee's animation.
#pragma once

#include "game/parts/anime_object.h"
#include "game/training_panel.h"
#include "graphics/frame_widget.h"

class CTraineeWindow {
public:
    CTraineeWindow() = default;
    CTraineeWindow(const CTraineeWindow&) = delete;
    CTraineeWindow& operator=(const CTraineeWindow&) = delete;

    // Trainee t's window at its place with its background and animation
    // number (1..4) loaded. At rest both stand where the table puts them;
    // otherwise the background stands at x 0 and the animation at x -640.
    void Load(int trainee, int animation, bool atRest);

    CTrainingPanel panel;
    CFrameWidget background;
    CAnimeObject animation;
    int trainee = 0;
};

// The definition file of trainee t's animation n ("obj\f_01\f_01.txt").
std::string TraineeAnimationName(int trainee, int number);
