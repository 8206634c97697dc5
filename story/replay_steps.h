// The programmes of the replayed heroine and training events: each event is a
// short list of instructions, one per sub-step (sub-step 1 is the first), that
// the replay controllers run one decision per visit. A programme is built from
// the event tables when the controller needs it and holds no state.
#pragma once

#include <string>
#include <vector>

class CGameState;

struct SReplayInstruction {
    enum EKind {
        kQueue,    // play script, then go on with next (or jump)
        kChoice,   // store conditions, offer pictures, go on with next
        kConfirm,  // short transition, go on with the answer in the same call
        kAnswer,   // answer i jumps to targets[i]; another answer stays
        kFinish,   // set a value's bit (or add 1), then finish the replay
    };
    EKind kind = kQueue;
    std::string script;                  // kQueue
    int jump = 0;                        // kQueue: sub-step after it, 0 = the next one
    std::vector<std::string> pictures;   // kChoice
    std::vector<std::string> conditions; // kChoice, in answer order
    std::vector<int> targets;            // kAnswer
    std::vector<int> counts;             // kAnswer: value to count per answer, -1 none
    int value = -1;                      // kFinish: value changed first, -1 none
    int bit = 0;                         // kFinish: bit set, 0 = add 1 instead
};

using CReplayProgramme = std::vector<SReplayInstruction>;

// Heroines and trainees of the replays.
inline constexpr const char* kReplayHeroinePrefixes[] = {"fuk", "nod", "iho", "crs", "mai"};
inline constexpr const char* kReplayTraineePrefixes[] = {"pr1", "pr2", "pr3", "pr4"};

// The programme of the heroine event the state selects (values 115, 220,
// 205 + c, 210 + c, 226 + c, 231 + c and 236 + c); empty when it selects
// nothing. A stage whose event has been seen is passed: the stage value is
// raised in the state, as the story does.
CReplayProgramme BuildHeroineProgramme(CGameState& state);
// The programme of the training event the state selects (values 157,
// 140 + t, 144 + t); empty for a trainee, kind or variant out of range.
CReplayProgramme BuildTrainingProgramme(const CGameState& state);

// Script and picture names of the events.
std::string HeroineEventScript(int heroine, char branch, int n, int number);
std::string HeroineEventPicture(const std::string& base, int answer);
std::string TrainingScript(int trainee, int event, int number);
std::string TrainingPicture(int trainee, int event, int group, int answer);
