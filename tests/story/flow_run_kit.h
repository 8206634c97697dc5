// Runs the day schedule through the real in-game host with scenes that answer
// as the story and training scenes do, by a fixed policy, and records the run
// as a trace: one event a line, fields separated by a tab.
//   script <path>            a script the flow started
//   scene <type> <params>    a story scene requested (5: the non-empty
//                            pictures below the count, 3: the
//                            day, 6..9: the half-day)
//   return <type> <values>   what the scene hands back (5: value 120; 6: values
//                            140..148; 8: value 157; 10: value 115)
//   ending <path>            last: the ending script
// Header only, so that the benchmarks can run the same policies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/training_select_rules.h"
#include "graphics/scene_manager.h"
#include "story/day_flow_controller.h"

namespace flowkit {

// What the answering scenes pick. n counts the scene's calls so far.
struct SPolicy {
    std::string name;
    // Choice list: the entry of count offered.
    std::function<int(int n, int count)> choice;
    // Training selection: kinds (140..143), variants (144..147), focus (148),
    // from what the selection scene offers in the state (the policy must stay
    // within it; the run notes any pick the scene could not have made).
    std::function<void(int n, const STrainingOffer& offer, int kinds[4], int variants[4], int& focus)> training;
    // Evening heroine (value 115) on the given day.
    std::function<int(int n, int day)> evening;
};

struct SRun {
    std::vector<std::string> trace;
    // Picks the real selection scene would not offer, one line each.
    std::vector<std::string> illegal;
    std::string ending;
    bool finished = false;
    int scripts = 0;
    // A save made before every flow step and loaded back into the live state.
    bool roundTrip = false;
};

// Whether the selection scene lets a player leave trainee t with kind k and
// variant v. A kind without a question keeps the variant the trainee had,
// which starts at the first and can be the second after picking (and then
// replacing) a kind that gives it.
inline bool IsLegalVariant(const STrainingOffer& offer, int t, int k, int v) {
    switch (offer.variants[t][k]) {
        case kVariantAsked:
            return v == 0 || v == 1;
        case kVariantKept:
            if (v == 0) return true;
            for (int j = 0; j < 9; ++j)
                if (v == 1 && offer.kinds[t][j] &&
                    (offer.variants[t][j] == kVariantAsked || offer.variants[t][j] == kVariantSetSecond))
                    return true;
            return false;
        default:
            return v == offer.variants[t][k];
    }
}

// The variant v when the player can leave it for kind k, else the other one.
inline int VariantOrOther(const STrainingOffer& offer, int t, int k, int v) {
    return IsLegalVariant(offer, t, k, v) ? v : 1 - v;
}

// The kinds offered to trainee t that pass the filter, in order.
inline std::vector<int> OfferedKinds(const STrainingOffer& offer, int t,
                                     const std::function<bool(int k)>& keep = nullptr) {
    std::vector<int> kinds;
    for (int k = 0; k < 9; ++k)
        if (offer.kinds[t][k] && (!keep || keep(k))) kinds.push_back(k);
    return kinds;
}

// The focus trainee wanted, or the next one the scene lets the player pick.
inline int OfferedFocus(const STrainingOffer& offer, int wanted) {
    for (int i = 0; i < 4; ++i)
        if (offer.focus[(wanted + i) % 4]) return (wanted + i) % 4;
    return wanted;
}

inline std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line;
}

class CAnsweringScene : public CGameScene {
public:
    CAnsweringScene(int type, SRun& run, const SPolicy& policy, int& serial)
        : m_Type(type), m_Run(run), m_Policy(policy), m_Serial(serial) {}

    void Start(CSurfaceBase*) override {
        CGameState& s = _State();
        std::vector<std::string> f{"scene", std::to_string(m_Type)};
        if (m_Type == kGameSceneChoice) {
            // The slots the choice list looks at: those below the count (a
            // shorter choice leaves the later slots of a longer one behind).
            for (int i = 0; i < 5 && i < s.GetValue(119); ++i)
                if (!s.GetText(30 + i).empty()) f.push_back(s.GetText(30 + i));
        } else if (m_Type == kGameSceneDayCount) {
            f.push_back(std::to_string(s.GetValue(220)));
        } else if (m_Type >= kGameSceneTrainingSelect && m_Type <= kGameSceneTraining + 2) {
            f.push_back(std::to_string(s.GetValue(221)));
        }
        m_Run.trace.push_back(Join(f));
    }

    void Update(CSurfaceBase*) override {
        if (m_Done) return;
        m_Done = true;
        CGameState& s = _State();
        const int n = m_Serial++;
        std::vector<std::string> f{"return", std::to_string(m_Type)};
        switch (m_Type) {
            case kGameSceneChoice: {
                const int count = s.GetValue(119);
                const int picked = count > 0 ? m_Policy.choice(n, count) % count : 0;
                s.SetValue(120, picked);
                f.push_back(std::to_string(picked));
                break;
            }
            case kGameSceneTrainingSelect: {
                int kinds[4] = {}, variants[4] = {}, focus = 0;
                const STrainingOffer offer = TrainingOfferFor(s);
                m_Policy.training(n, offer, kinds, variants, focus);
                for (int t = 0; t < 4; ++t) {
                    const int k = kinds[t];
                    if (k < 0 || k > 8 || !offer.kinds[t][k] || !IsLegalVariant(offer, t, k, variants[t]))
                        m_Run.illegal.push_back("selection " + std::to_string(n) + " trainee " + std::to_string(t) +
                                                " kind " + std::to_string(k) + " variant " +
                                                std::to_string(variants[t]));
                }
                if (focus < 0 || focus > 3 || !offer.focus[focus])
                    m_Run.illegal.push_back("selection " + std::to_string(n) + " focus " + std::to_string(focus));
                for (int t = 0; t < 4; ++t) s.SetValue(140 + t, kinds[t]);
                for (int t = 0; t < 4; ++t) s.SetValue(144 + t, variants[t]);
                s.SetValue(148, focus);
                for (int v = 140; v <= 148; ++v) f.push_back(std::to_string(s.GetValue(v)));
                break;
            }
            case kGameSceneTraining + 1: {
                // The next trainee whose event has not been shown.
                int t = 0;
                while (t < 4 && s.GetValue(149 + t) != 0) ++t;
                if (t < 4) s.SetValue(149 + t, 1);
                s.SetValue(157, t);
                f.push_back(std::to_string(t));
                break;
            }
            case kGameSceneTrainingLast: {
                const int h = m_Policy.evening(n, s.GetValue(220));
                s.SetValue(115, h);
                f.push_back(std::to_string(h));
                break;
            }
            default:
                f.clear();
                break;
        }
        if (!f.empty()) m_Run.trace.push_back(Join(f));
        if (m_Host) m_Host->ReturnToFlow();
    }

private:
    CGameState& _State() { return *m_Host->GetGame()->GetGameState(); }

    int m_Type;
    SRun& m_Run;
    const SPolicy& m_Policy;
    int& m_Serial;
    bool m_Done = false;
};

// The adventure scene: each script ends at once.
class CQuickAdventure : public CAdvScene {
public:
    void Start(CSurfaceBase*) override {}
    void Update(CSurfaceBase*) override {
        if (m_Host) m_Host->ReturnToFlow();
    }
    void Draw(CSurfaceBase*) override {}
    void End(CSurfaceBase*) override {}
};

class CAnsweringMaker : public CGameSceneMaker {
public:
    CAnsweringMaker(SRun& run, const SPolicy& policy) : m_Run(run), m_Policy(policy) {}

    CGameScene* MakeScene(int type, const CGameState* state) override {
        if (type == kGameSceneFlow) {
            if (m_Run.roundTrip && state) _RoundTrip(const_cast<CGameState&>(*state));
            return new CDayFlowController();
        }
        if (type == kGameSceneBonus) m_SawBonus = true;
        if (type < kGameSceneMovie || type > kGameSceneBonus || type == kGameSceneAdventure) return nullptr;
        return new CAnsweringScene(type, m_Run, m_Policy, m_Serials[type]);
    }
    CAdvScene* MakeAdventureScene() override { return new CQuickAdventure(); }
    bool SawBonus() const { return m_SawBonus; }

private:
    // Saves the live state to a slot file and loads it back.
    static void _RoundTrip(CGameState& live) {
        {
            CGameState slot("flowkit.sav");
            slot.CopyFrom(live);
        }
        CGameState loaded("flowkit.sav");
        live.CopyFrom(loaded);
    }

    SRun& m_Run;
    const SPolicy& m_Policy;
    int m_Serials[16] = {};
    bool m_SawBonus = false;
};

// Runs a new game to its end on the game (whose loop the caller steps with
// frame()). False when the run did not finish within limit frames.
inline bool RunNewGame(CGameApp& game, const std::function<bool()>& frame, const SPolicy& policy, SRun& run,
                       int limit = 400000) {
    game.GetGameState()->Reset();
    CAnsweringMaker maker(run, policy);
    CGameSceneHost host(20, &maker);
    host.SetGame(&game);
    CFlowController::SetScriptListener([&](const std::string& path) {
        run.trace.push_back("script\t" + path);
        ++run.scripts;
        if (game.GetGameState()->GetValue(2) == 37) run.ending = path;
    });
    host.Start(nullptr);
    int busy = 0;
    auto mark = [&] {
        const CGameState& s = *game.GetGameState();
        return std::vector<int>{s.GetValue(1), s.GetValue(2), s.GetValue(3), s.GetValue(118), host.GetPendingType(),
                                host.GetCurrentType(), run.scripts};
    };
    for (int i = 0; i < limit; ++i) {
        const std::vector<int> before = mark();
        host.Update(nullptr);
        if (maker.SawBonus() && game.GetGameState()->GetValue(2) == 0) {
            run.finished = true;
            break;
        }
        // The game's loop only has to run while the flow waits (for a
        // transition); the host switches scenes at its own next update.
        if (mark() != before && ++busy < 64) continue;
        busy = 0;
        if (!frame()) break;
    }
    CFlowController::SetScriptListener(nullptr);
    host.End(nullptr);
    if (run.finished) run.trace.push_back("ending\t" + run.ending);
    return run.finished;
}

// Training picks that raise rating A where the scene allows it: kind 7, else
// the highest kind that can give the second variant, else kind 0 as it comes.
inline void RatingAPicks(const STrainingOffer& offer, int kinds[4], int variants[4]) {
    for (int t = 0; t < 4; ++t) {
        int k = 0;
        if (offer.kinds[t][7]) {
            k = 7;
        } else {
            for (int j : OfferedKinds(offer, t, [&](int j) { return j <= 5 && IsLegalVariant(offer, t, j, 1); }))
                k = j;
        }
        kinds[t] = k;
        variants[t] = VariantOrOther(offer, t, k, 1);
    }
}

// The policies of the golden runs. Every pick is one the selection scene
// offers in the state it is shown in.
inline std::vector<SPolicy> Policies() {
    std::vector<SPolicy> p;
    // Fuk every evening, trainings that raise rating A (the hl branch).
    p.push_back({"fuk_a", [](int, int) { return 0; },
                 [](int, const STrainingOffer& offer, int kinds[4], int variants[4], int& focus) {
                     RatingAPicks(offer, kinds, variants);
                     focus = OfferedFocus(offer, 0);
                 },
                 [](int, int) { return 0; }});
    // Nod every evening, rating B (the sl branch), the last entry of each
    // choice; the kinds that can give the first variant, in turn.
    p.push_back({"nod_b", [](int, int count) { return count - 1; },
                 [](int n, const STrainingOffer& offer, int kinds[4], int variants[4], int& focus) {
                     for (int t = 0; t < 4; ++t) {
                         const std::vector<int> ks = OfferedKinds(offer, t, [&](int k) {
                             return k == 6 || k == 8 || (k <= 5 && IsLegalVariant(offer, t, k, 0));
                         });
                         kinds[t] = ks[static_cast<std::size_t>(n + t) % ks.size()];
                         variants[t] = VariantOrOther(offer, t, kinds[t], 0);
                     }
                     focus = OfferedFocus(offer, 1);
                 },
                 [](int, int) { return 1; }});
    // Iho with ratings A everywhere, nod up to level 4: her sister event.
    p.push_back({"iho_sister", [](int n, int count) { return n % count; },
                 [](int, const STrainingOffer& offer, int kinds[4], int variants[4], int& focus) {
                     RatingAPicks(offer, kinds, variants);
                     focus = OfferedFocus(offer, 2);
                 },
                 [](int, int day) { return day % 3 == 0 && day <= 24 ? 1 : 2; }});
    // Mai every evening, mixed trainings.
    p.push_back({"mai", [](int n, int count) { return (n * 7 + 3) % count; },
                 [](int n, const STrainingOffer& offer, int kinds[4], int variants[4], int& focus) {
                     for (int t = 0; t < 4; ++t) {
                         const std::vector<int> ks = OfferedKinds(offer, t);
                         kinds[t] = ks[static_cast<std::size_t>(n * 5 + t * 2) % ks.size()];
                         variants[t] = VariantOrOther(offer, t, kinds[t], (n + t) % 2);
                     }
                     focus = OfferedFocus(offer, n % 4);
                 },
                 [](int, int) { return 4; }});
    // Crs, entry 1 of every choice (route events); on odd selections the
    // highest kind offered, on even ones kind 3 when it is offered.
    p.push_back({"crs_events", [](int, int count) { return count > 2 ? 2 : 1; },
                 [](int n, const STrainingOffer& offer, int kinds[4], int variants[4], int& focus) {
                     for (int t = 0; t < 4; ++t) {
                         const std::vector<int> ks = OfferedKinds(offer, t);
                         kinds[t] = (n % 2 || !offer.kinds[t][3]) ? ks.back() : 3;
                         variants[t] = VariantOrOther(offer, t, kinds[t], 1);
                     }
                     focus = OfferedFocus(offer, 3);
                 },
                 [](int, int) { return 3; }});
    // Every heroine in turn: nobody reaches the top level.
    p.push_back({"rotate", [](int n, int count) { return n % count; },
                 [](int n, const STrainingOffer& offer, int kinds[4], int variants[4], int& focus) {
                     for (int t = 0; t < 4; ++t) {
                         const std::vector<int> ks = OfferedKinds(offer, t);
                         kinds[t] = ks[static_cast<std::size_t>(n + 2 * t) % ks.size()];
                         variants[t] = VariantOrOther(offer, t, kinds[t], n % 2);
                     }
                     focus = OfferedFocus(offer, n % 4);
                 },
                 [](int, int day) { return day % 5; }});
    return p;
}

}  // namespace flowkit
