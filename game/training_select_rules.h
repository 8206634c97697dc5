// What the training selection offers in a game state: the kinds each trainee
// may take, the variant each pick leaves, and the trainees who may get the
// focused guidance. The selection scene asks this and nothing else, so that
// whoever plays the selection by its rules (the scene, a test's player) sees
// the same choices.
#pragma once

class CGameState;

// What picking a kind does to the trainee's variant (values 144..147).
enum ETrainingVariantRule {
    kVariantSetFirst = 0,   // the first variant, no question
    kVariantSetSecond = 1,  // the second variant, no question
    kVariantAsked = -1,     // the question panel asks the player
    kVariantKept = -2,      // no question and the variant stays as it is
};

struct STrainingOffer {
    bool kinds[4][9] = {};     // kind k offered to trainee t
    int variants[4][9] = {};   // ETrainingVariantRule of each kind for trainee t
    bool focus[4] = {};        // trainee t may get the focused guidance
};

// The selection's choices in the state (stats 200.., 205.., 210.., day 220,
// half 221, the morning's focus 158, the kind-7 bars 222..).
STrainingOffer TrainingOfferFor(const CGameState& state);

// The parts of the offer, one kind at a time.
bool IsTrainingKindAvailable(const CGameState& state, int trainee, int kind);
int TrainingVariantFor(int kind, int s1, int s2, int s3);
