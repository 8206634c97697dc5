/*
 * Builds a trainee's window from the table in training_names. TraineeAnimationName fills in the
 * trainee's animation pattern, and Load sets the panel's frame and place, then replaces its inner
 * parts with the background and the animation.
 */
#include "game/trainee_window.h"

#include <cstdio>

#include "game/training_names.h"

std::string TraineeAnimationName(int trainee, int number) {
    if (trainee < 0 || trainee >= training::kTrainees) return {};
    char name[64];
    // The number fills both fields of the pattern: trainee 0, number 2 gives "obj\f_02\f_02.txt".
    std::snprintf(name, sizeof name, training::kWindows[trainee].animation, number, number);
    return name;
}

void CTraineeWindow::Load(int t, int number, bool atRest) {
    // An out-of-range trainee leaves the window as it was.
    if (t < 0 || t >= training::kTrainees) return;
    trainee = t;
    const training::TraineeWindow& w = training::kWindows[t];
    panel.SetFrameImage(w.frame);
    panel.SetPosition(w.x, w.y);
    // Emptied first so that a repeated Load does not add the background and animation twice.
    panel.GetInner().RemoveAllChildren();
    background.LoadImage(w.background, false);
    background.SetPosition(atRest ? w.backgroundRestX : 0, w.backgroundY);
    panel.AddChild(&background);
    animation.LoadDefinition(TraineeAnimationName(t, number));
    // An animation object holds still until it is given a speed; the
    // trainees play one sequence step per frame.
    animation.SetSpeed(1);
    animation.SetPosition(atRest ? w.animationRestX : -640, w.animationY);
    panel.AddChild(&animation);
}
