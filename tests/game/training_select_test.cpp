/*
 * Drives the training selection scene through a headless game runner and checks what it shows and
 * writes. Each test sets global values, opens the scene on a game scene host, clicks trainee and
 * kind buttons at the positions the scene reports, and steps frames so the clicks and fades
 * settle. It then checks the scene's phase, button states, icon alphas and the globals it writes.
 * A round of picks goes trainee and kind for all four trainees, then a focus trainee, then a
 * confirm, and right clicks or the no button step back. Other tests check how the story's bars,
 * the text history and the mouse cursor share input with the scene.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/glossary.h"
#include "game/adv_scene.h"
#include "game/text_history.h"
#include "game/training_select_scene.h"
#include "graphics/mouse_cursor.h"
#include "platform/encoding.h"
#include "tests/game/training_kit.h"
#include "tests/support/surface_pictures.h"

using namespace training_kit;

namespace {

// Four trainees able to take every kind but 7 and 8.
void SetStrongStats(CGameRunner& r) {
    // Each trainee t gets her own values at 200 + t, 205 + t, 210 + t and 222 + t, so trainee 2,
    // for example, writes 202, 207, 212 and 224.
    for (int t = 0; t < 4; ++t) SetValues(r, {{200 + t, 85}, {205 + t, 70}, {210 + t, 85}, {222 + t, 1}});
    // These two values are shared by all trainees; 221 is the one the afternoon test sets to its
    // half.
    SetValues(r, {{220, 30}, {221, 0}});
}

// Clicks 40 pixels into trainee t's button at its rest position, then gives the scene eight frames
// to take the click before the caller checks anything.
void PickTrainee(CGameRunner& r, int t) {
    int x = 0, y = 0;
    CTrainingSelectScene::TraineeButtonRestPos(t, x, y);
    r.ClickAt(x + 40, y + 40);
    r.Frame(8);
}

// Clicks kind k's button 70 pixels in and 12 down, then runs eight frames like PickTrainee.
void PickKind(CGameRunner& r, int k) {
    int x = 0, y = 0;
    CTrainingSelectScene::KindButtonPos(k, x, y);
    r.ClickAt(x + 70, y + 12);
    r.Frame(8);
}

// Runs the selection scene until its trainee buttons take input.
CTrainingSelectScene* OpenSelection(CGameRunner& r, CGameSceneHost*& host) {
    // Returns null when no host can be entered, and callers assert on the result.
    host = EnterHost(r);
    if (!host) return nullptr;
    auto* scene = Open<CTrainingSelectScene>(r, host, 6);
    // Thirty frames bring the slide-in to step 4, which the first test checks. The afternoon test
    // waits for that step before it clicks a trainee button.
    r.Frame(30);
    return scene;
}

}  // namespace

TEST(TrainingSelect, PicksForEveryTraineeThenFocusAndConfirm) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        SetStrongStats(r);
        auto* scene = Open<CTrainingSelectScene>(r, host, 6);
        ASSERT_NE(scene, nullptr);
        r.Frame(30);
        // Step 4 is the end of the slide-in that the first test expects after thirty frames.
        EXPECT_EQ(scene->GetSlideStep(), 4);
        r.SaveFrame("training_select_start");
        // Each pass picks trainee t and kind 6, and the kind lands in 140 + t, so trainee 3's pick
        // is read back from 143.
        for (int t = 0; t < 4; ++t) {
            int x = 0, y = 0;
            CTrainingSelectScene::TraineeButtonRestPos(t, x, y);
            r.ClickAt(x + 40, y + 40);
            r.Frame(8);
            EXPECT_EQ(scene->GetCurrent(), t);
            CTrainingSelectScene::KindButtonPos(6, x, y);
            r.ClickAt(x + 70, y + 12);
            r.Frame(8);
            EXPECT_EQ(Value(r, 140 + t), 6);
        }
        r.SaveFrame("training_select_kinds_done");
        // Once all four trainees have a kind, the scene moves on to the focus choice by itself.
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
        // The x of 120 + 92 * 2 + 40 = 344 at y 60 picks trainee 2 as the focus, and 148 then
        // holds 2.
        r.ClickAt(120 + 92 * 2 + 40, 60);
        r.Frame(8);
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseConfirm);
        EXPECT_EQ(Value(r, 148), 2);
        r.SaveFrame("training_select_confirm");
        // This click lands at (411, 274), on the button above the no button at y 294, and within
        // three frames the host switches to the flow scene.
        r.ClickAt(351 + 60, 262 + 12);
        r.Frame(3);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
    });
}

TEST(TrainingSelect, KindThreeWithOnlyTheSecondPairGivesTheSecondVariantWithoutAQuestion) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        // Only trainee 1's values at 201, 206 and 211 are set, besides the shared 220.
        SetValues(r, {{220, 30}, {201, 55}, {206, 50}, {211, 40}});
        CGameSceneHost* host = nullptr;
        auto* scene = OpenSelection(r, host);
        ASSERT_NE(scene, nullptr);
        // Before any pick a trainee's kind slot holds -1.
        EXPECT_EQ(Value(r, 141), -1);
        PickTrainee(r, 1);
        PickKind(r, 3);
        EXPECT_FALSE(scene->IsQuestionOpen());
        EXPECT_EQ(Value(r, 141), 3);
        // The variant is written to 144 + t, here 145 for trainee 1, and the matching variant icon
        // is fully shown.
        EXPECT_EQ(Value(r, 145), 1);
        EXPECT_EQ(scene->GetVariantIcon(1).GetAlpha(), 256);
        // With the first pair passed as well, the player is asked.
        SetValues(r, {{212, 50}, {202, 55}, {207, 50}});
        PickTrainee(r, 2);
        PickKind(r, 3);
        ASSERT_TRUE(scene->IsQuestionOpen());
        r.SaveFrame("training_select_question");
        // The second question button gives the first variant.
        r.ClickAt(56 + 148 * 0 + 50, 294 + 26 * 1 + 12);
        r.Frame(8);
        EXPECT_FALSE(scene->IsQuestionOpen());
        EXPECT_EQ(Value(r, 142), 3);
        EXPECT_EQ(Value(r, 146), 0);
    });
}

TEST(TrainingSelect, TheAfternoonLocksTheMorningsFocusTrainee) {
    struct Case {
        // The half goes to 221 and the morning's focus to 158; locked names the trainee whose
        // button should end up disabled, or -1 for none.
        int half, morning, locked;
    };
    // Only a trainee's number locks a button; anything else from a save locks none.
    constexpr Case kCases[] = {{1, 2, 2}, {0, 2, -1}, {1, 7, -1}, {1, -1, -1}};
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        for (const Case& c : kCases) {
            // Each case writes its values and then opens a fresh scene on the same host.
            SetValues(r, {{220, 30}, {221, c.half}, {158, c.morning}});
            auto* scene = Open<CTrainingSelectScene>(r, host, 6);
            ASSERT_NE(scene, nullptr);
            // Every trainee's kind, as her buttons report it.
            for (int t = 0; t < 4; ++t) {
                // Direct calls skip the slide-in and the click handling, so even the locked
                // trainee gets her kind and the phase still reaches the focus choice.
                scene->OnButtonClick(CTrainingSelectScene::kTraineeGroup, t);
                scene->OnButtonClick(CTrainingSelectScene::kKindGroup, 0);
            }
            ASSERT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
            for (int t = 0; t < 4; ++t)
                EXPECT_EQ(scene->GetTraineeButton(t).GetState() == CButton::kDisabled, t == c.locked)
                    << "half " << c.half << " morning " << c.morning << " trainee " << t;
            if (c.locked >= 0) {
                // A click on the locked button, once the buttons take input, picks nobody.
                ASSERT_TRUE(r.FrameUntil([&] { return scene->GetSlideStep() == 4; }, 40));
                PickTrainee(r, c.locked);
                EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
                // The focus slot 148 stays at -1 because the disabled button took no pick.
                EXPECT_EQ(Value(r, 148), -1);
            }
        }
    });
}

TEST(TrainingSelect, ARightClickUndoesTheLastPick) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        // Setting only 220 still leaves kind 0 open to every trainee, as the picks below show.
        SetValues(r, {{220, 30}});
        CGameSceneHost* host = nullptr;
        auto* scene = OpenSelection(r, host);
        ASSERT_NE(scene, nullptr);
        for (int t = 0; t < 4; ++t) {
            PickTrainee(r, t);
            PickKind(r, 0);
        }
        // Picking the focus goes straight to the confirm phase.
        PickTrainee(r, 1);  // the focus
        ASSERT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseConfirm);
        r.Frame(8);
        // After eight frames the confirm fade has reached 3, so the undo below is seen to reset
        // it.
        EXPECT_EQ(scene->GetConfirmFade(), 3);
        // Button 3 is the right mouse button; it is held for one frame before it is let go.
        Headless().ButtonDown(3);
        r.Frame(1);
        Headless().ButtonUp(3);
        r.Frame(8);
        // The focus trainee's kind is cleared and her kinds are offered again.
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseKinds);
        EXPECT_EQ(scene->GetCurrent(), 1);
        EXPECT_EQ(Value(r, 141), -1);
        // The undo also hides her kind icon, keeps her button pressed so her kinds stay open,
        // hides the focus marker and resets the fade.
        EXPECT_EQ(scene->GetKindIcon(1).GetAlpha(), 0);
        EXPECT_EQ(scene->GetTraineeButton(1).GetState(), CButton::kPressed);
        EXPECT_EQ(scene->GetKindButton(0).GetState(), CButton::kNormal);
        EXPECT_EQ(scene->GetFocusMarker().GetAlpha(), 0);
        EXPECT_EQ(scene->GetConfirmFade(), 0);
        // Picking again leads back to the focus choice.
        PickKind(r, 0);
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
        // The no button undoes as well.
        PickTrainee(r, 3);
        r.Frame(8);
        r.ClickAt(351 + 60, 294 + 12);
        r.Frame(8);
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseKinds);
        // The no button clears the focus trainee's kind, here 143, and the host stays on the
        // selection.
        EXPECT_EQ(Value(r, 143), -1);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneTrainingSelect);
    });
}

TEST(TrainingSelect, TheStorysWindowAndHistoryStandOverTheSelection) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = nullptr;
        // The history is global, so it is cleared before the test and again at its end. The
        // entry's caption 2 is checked once the history opens.
        CTextHistory::Global().Clear();
        CTextHistory::Global().Add(2, "before the training");
        SetStrongStats(r);
        CTrainingSelectScene* scene = OpenSelection(r, host);
        ASSERT_NE(scene, nullptr);
        CAdvScene* story = host->GetAdvScene();
        ASSERT_NE(story, nullptr);
        CAdvFrameBars& bars = story->GetFrameBars();
        ASSERT_TRUE(bars.IsShown());
        ASSERT_NE(bars.GetSystemBar(), nullptr);
        // The system bar's buttons are drawn along the bottom edge.
        const RECT barRow{0, 458, 640, 480};
        const std::uint64_t drawn = pictures::HashRegion(BackBuffer(r), barRow);
        // Hiding the bar's first button must change the hash of that row, which proves the bar is
        // drawn over the selection; its alpha is set back afterwards.
        bars.GetSystemBar()->GetButton(0).SetAlpha(0);
        r.Frame(2);
        EXPECT_NE(pictures::HashRegion(BackBuffer(r), barRow), drawn);
        bars.GetSystemBar()->GetButton(0).SetAlpha(256);

        // Page Up opens the history: the trainee buttons wait.
        Headless().KeyDown(33);
        r.Frame(2);
        Headless().KeyUp(33);
        r.Frame(2);
        ASSERT_TRUE(story->IsHistoryOpen());
        EXPECT_EQ(story->GetHistoryCaption().GetCaption(), 2);
        r.Frame(3);
        r.SaveFrame("training_select_history");
        // While the history is open, the first click on a trainee only closes it and presses
        // nothing; the second click picks her.
        PickTrainee(r, 1);
        EXPECT_FALSE(story->IsHistoryOpen());
        EXPECT_NE(scene->GetTraineeButton(1).GetState(), CButton::kPressed);
        PickTrainee(r, 1);
        EXPECT_EQ(scene->GetCurrent(), 1);
        EXPECT_EQ(scene->GetTraineeButton(1).GetState(), CButton::kPressed);

        // A right click with the bar's second page open only closes the page.
        bars.SetBarPage(true);
        // With the bar's second page open, the picks still reach the focus choice.
        for (int t = 0; t < 4; ++t) {
            PickTrainee(r, t);
            PickKind(r, 6);
        }
        ASSERT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
        bars.SetBarPage(true);
        // The pointer is moved into the middle of the screen, off the bars, before the right
        // clicks.
        r.MoveMouse(320, 200);
        // The first right click only closes the bar page and leaves the phase alone; the second
        // one undoes to the kind choice.
        Headless().Click(3);
        r.Frame(4);
        EXPECT_FALSE(bars.IsBarPageB());
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
        Headless().Click(3);
        r.Frame(4);
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseKinds);
        CTextHistory::Global().Clear();
    });
}

TEST(TrainingSelect, TheNoButtonUndoesOnEveryConfirm) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        SetValues(r, {{220, 30}});
        CGameSceneHost* host = nullptr;
        auto* scene = OpenSelection(r, host);
        ASSERT_NE(scene, nullptr);
        for (int t = 0; t < 4; ++t) {
            PickTrainee(r, t);
            PickKind(r, 0);
        }
        // Three rounds make sure the no button keeps working after it has already been used.
        for (int round = 0; round < 3; ++round) {
            PickTrainee(r, 2);  // the focus
            ASSERT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseConfirm) << round;
            r.Frame(8);
            r.ClickAt(351 + 60, 294 + 12);
            r.Frame(8);
            EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseKinds) << round;
            // Trainee 2's kind slot 142 is cleared each round, and kind 0 picked again leads back
            // to the focus choice.
            EXPECT_EQ(Value(r, 142), -1) << round;
            PickKind(r, 0);
        }
    });
}

TEST(TrainingSelect, TheFocusMarkerStandsInForTheMouseCursor) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        SetValues(r, {{220, 30}});
        CGameSceneHost* host = nullptr;
        auto* scene = OpenSelection(r, host);
        ASSERT_NE(scene, nullptr);
        CMouseCursor* cursor = r.Game().GetCursor();
        ASSERT_NE(cursor, nullptr);
        for (int t = 0; t < 4; ++t) {
            PickTrainee(r, t);
            PickKind(r, 0);
        }
        ASSERT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
        struct Case {
            int y;
            int marker, frame;
        };
        // Up to y 345 the marker shows and the cursor hides; below, the other way round.
        constexpr Case kCases[] = {{200, 256, 0}, {345, 256, 0}, {346, 0, 1}, {440, 0, 1}, {100, 256, 0}};
        for (const Case& c : kCases) {
            r.MoveMouse(320, c.y);
            r.Frame(2);
            EXPECT_EQ(scene->GetFocusMarker().GetAlpha(), c.marker) << c.y;
            EXPECT_EQ(cursor->GetFrame(), c.frame) << c.y;
        }
        // Leaving the phase brings the cursor back: by the focus pick...
        PickTrainee(r, 1);
        ASSERT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseConfirm);
        // Cursor frame 1 is back as soon as the focus pick has moved the scene to the confirm
        // phase.
        EXPECT_EQ(cursor->GetFrame(), 1);
        // ... and by an undo from the focus choice.
        Headless().Click(3);
        r.Frame(4);
        PickKind(r, 0);
        ASSERT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
        r.MoveMouse(320, 200);
        r.Frame(2);
        // Back over the marker area at y 200, frame 0 hides the cursor again.
        EXPECT_EQ(cursor->GetFrame(), 0);
        Headless().Click(3);
        r.Frame(1);
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseKinds);
        // A right click from the focus choice restores frame 1 within one frame.
        EXPECT_EQ(cursor->GetFrame(), 1);
    });
}

// The mouse cursor is frame 1 at every update unless the focus marker stands
// in for it: a word link of the history that turned it into the hand gives it
// back when the pointer leaves the word, and the history, opened while the
// marker stood in for the cursor, shows the cursor until it is left.
TEST(TrainingSelect, TheCursorComesBackOffAWordLinkAndShowsOverTheHistory) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGlossary words;
        // The glossary's last entry is put into the history line, so the history shows at least
        // one word link.
        ASSERT_TRUE(words.Load());
        ASSERT_GE(words.GetCount(), 1u);
        CTextHistory::Global().Clear();
        // The text around the entry is passed through Utf8ToSjis before it is joined with the
        // entry's text.
        CTextHistory::Global().Add(2, Utf8ToSjis("ここに") + words.GetEntries().back().text + Utf8ToSjis("がある"));
        SetValues(r, {{220, 30}});
        CGameSceneHost* host = nullptr;
        CTrainingSelectScene* scene = OpenSelection(r, host);
        ASSERT_NE(scene, nullptr);
        CAdvScene* story = host->GetAdvScene();
        ASSERT_NE(story, nullptr);
        CMouseCursor* cursor = r.Game().GetCursor();
        ASSERT_NE(cursor, nullptr);
        // Page Up, held for one frame, then two frames for the history to open.
        auto pageUp = [&] {
            Headless().KeyDown(33);
            r.Frame(1);
            Headless().KeyUp(33);
            r.Frame(2);
        };
        // Over the word and off it again, the history open.
        auto crossTheWord = [&](const char* when) {
            ASSERT_TRUE(story->IsHistoryOpen()) << when;
            const auto& links = story->GetHistoryText().GetLinks();
            ASSERT_FALSE(links.empty()) << when;
            // Moves the pointer to the centre of the first link's rectangle, where frame 2 is
            // expected.
            r.MoveMouse((links[0].left + links[0].right) / 2, (links[0].top + links[0].bottom) / 2);
            r.Frame(2);
            EXPECT_EQ(cursor->GetFrame(), 2) << when;
            r.MoveMouse(320, 200);
            r.Frame(2);
            // Off the word the cursor is frame 1 again, and the marker stays hidden while the
            // history is open.
            EXPECT_EQ(cursor->GetFrame(), 1) << when;
            EXPECT_EQ(scene->GetFocusMarker().GetAlpha(), 0) << when;
        };

        pageUp();
        crossTheWord("choosing kinds");
        // The click closes the history within five frames, and six more frames let the scene
        // settle before the picks.
        r.ClickAt(320, 200);  // leaves the history
        ASSERT_TRUE(r.FrameUntil([&] { return !story->IsHistoryOpen(); }, 5));
        r.Frame(6);

        // Direct calls reach the focus choice without waiting for clicks to be taken.
        for (int t = 0; t < 4; ++t) {
            scene->OnButtonClick(CTrainingSelectScene::kTraineeGroup, t);
            scene->OnButtonClick(CTrainingSelectScene::kKindGroup, 0);
        }
        ASSERT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
        r.Frame(6);
        EXPECT_EQ(scene->GetFocusMarker().GetAlpha(), 256);
        EXPECT_EQ(cursor->GetFrame(), 0);
        pageUp();
        // Opening the history over the focus choice shows the cursor at once, in place of the
        // marker.
        EXPECT_EQ(cursor->GetFrame(), 1);
        crossTheWord("choosing the focus");
        // Left, the marker stands in for the cursor again.
        r.ClickAt(320, 200);
        ASSERT_TRUE(r.FrameUntil([&] { return !story->IsHistoryOpen(); }, 5));
        r.Frame(2);
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
        EXPECT_EQ(scene->GetFocusMarker().GetAlpha(), 256);
        EXPECT_EQ(cursor->GetFrame(), 0);
        CTextHistory::Global().Clear();
    });
}

TEST(TrainingSelect, KindsWithoutAQuestionKeepTheVariant) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        SetStrongStats(r);
        // Trainee 0 may take kinds 6, 7 and 8 (her partner is trainee 3).
        SetValues(r, {{200, 90}, {205, 85}, {210, 90}, {222, 0}, {203, 95}, {208, 90}});
        CGameSceneHost* host = nullptr;
        auto* scene = OpenSelection(r, host);
        ASSERT_NE(scene, nullptr);
        struct Case {
            int first;    // the question's button for kind 0 (0 = the second variant)
            int kind;     // then picked instead
            int variant;  // left in 144
        };
        // The chosen variant is 1 for the button at y 255 and 0 for the one at y 294, and kinds 6,
        // 7 and 8 must keep it in 144.
        constexpr Case kCases[] = {{0, 6, 1}, {1, 6, 0}, {0, 7, 1}, {1, 7, 0}, {0, 8, 1}, {1, 8, 0}};
        for (const Case& c : kCases) {
            // Each case picks trainee 0 again, so her kind and variant are replaced rather than
            // added.
            PickTrainee(r, 0);
            PickKind(r, 0);
            ASSERT_TRUE(scene->IsQuestionOpen());
            // Clicks x 106 at y 267 for the first button or y 306 for the second.
            r.ClickAt(56 + 50, (c.first == 0 ? 255 : 294) + 12);
            r.Frame(8);
            ASSERT_EQ(Value(r, 144), 1 - c.first);
            PickKind(r, c.kind);
            EXPECT_FALSE(scene->IsQuestionOpen());
            EXPECT_EQ(Value(r, 140), c.kind);
            EXPECT_EQ(Value(r, 144), c.variant) << "kind " << c.kind;
        }
    });
}
