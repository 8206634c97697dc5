#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/headless/headless_backend.h"

TEST(Dialogs, HeadlessMessageBoxesTakeScriptedAnswersInOrder) {
    CHeadlessBackend* headless = GetHeadlessBackend();
    headless->ClearMessageBoxes();
    headless->ScriptMessageBox(IDNO);
    headless->ScriptMessageBox(IDYES);
    std::string text = Utf8ToSjis("ゲームを終了しますか？");
    EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "c", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "again", "c", MB_YESNO), IDYES);
    auto boxes = headless->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(boxes[1].scripted);
}

TEST(Dialogs, AnUnscriptedBoxIsReportedAndGetsItsFirstButton) {
    CHeadlessBackend* headless = GetHeadlessBackend();
    headless->ClearMessageBoxes();
    std::string reported;
    headless->SetUnscriptedHandler([&](const std::string& what) { reported = what; });
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
    headless->SetUnscriptedHandler([](const std::string& what) { ADD_FAILURE() << what; });
    EXPECT_NE(reported.find("caption"), std::string::npos);
}

TEST(Dialogs, FolderChooserAnswersAsScripted) {
    CHeadlessBackend* headless = GetHeadlessBackend();
    headless->ScriptFolder(std::string("Z:\\home\\u\\bonus"));
    headless->ScriptFolder(std::nullopt);
    std::string path;
    EXPECT_TRUE(ChooseFolderDialog(nullptr, "title", path));
    EXPECT_EQ(path, "Z:\\home\\u\\bonus");
    EXPECT_FALSE(ChooseFolderDialog(nullptr, "title", path));
    EXPECT_FALSE(ChooseFolderDialog(nullptr, "unscripted cancels", path));
    EXPECT_EQ(headless->GetFolderTitles().size(), 3u);
}
