#include "update/update_main.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/file_copy.h"
#include "update/debug_print.h"
#include "update/format.h"
#include "update/setup_manager.h"

namespace trevlin {

namespace {

// Product names in the order they are looked up: the append disc before the
// animation edition.
constexpr const char* kProductNames[] = {"Quorvan（アペンドディスク）", "Quorvan（アニメ追加版）"};
constexpr const char* kSourceProgram = "data\\Quorvan.exe";
constexpr const char* kTargetProgram = "\\Quorvan.exe";
constexpr const char* kCopyFailed = "実行ファイルのコピーに失敗しました";
constexpr const char* kProgramUnchanged = "インストールされているプログラムは元のままです。";
constexpr const char* kProgramDamaged =
    "インストールされているプログラムは壊れているおそれがあります。元のプログラムは次の場所に残してあります：";

}  // namespace

// The failure box says more than the one line it once had: a player whose
// update failed needs to know whether the installed game still runs, and,
// when even putting the old program back failed, where its copy was kept: by
// its host path, which is what they will use to put it back.
std::string CopyFailureText(const SFileCopyReport& report) {
    std::string text = Sjis(kCopyFailed) + "\n";
    if (report.m_TargetUnchanged) return text + Sjis(kProgramUnchanged);
    return text + Sjis(kProgramDamaged) + "\n" + report.m_KeptCopy;
}

int RunUpdate() {
    auto manager = std::make_unique<CSetupManager>();
    CSetupEntry entry;
    bool found = false;
    for (const char* name : kProductNames)
        if (!found) found = manager->FindProduct(Sjis(name), entry);
    if (!found) {
        MessageBoxA(nullptr, Sjis("Quorvanが見つかりません").c_str(), Sjis("エラー").c_str(), MB_ICONERROR);
        return 0;
    }
    // The install folder as recorded: a trailing backslash gives a doubled one,
    // which the path layer reads as one.
    std::string target = entry.m_InstallDirectory + kTargetProgram;
    SFileCopyReport report = CopyFileReporting(kSourceProgram, target.c_str(), FALSE);
    if (report.m_Copied) {
        MessageBoxA(nullptr, Sjis("修正が完了しました").c_str(), Sjis("確認").c_str(), MB_ICONINFORMATION);
    } else {
        std::string text = CopyFailureText(report), line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        DebugPrint("RunUpdate() %s", line.c_str());
        MessageBoxA(nullptr, text.c_str(), Sjis("エラー").c_str(), MB_ICONERROR);
    }
    return 0;
}

}  // namespace trevlin
