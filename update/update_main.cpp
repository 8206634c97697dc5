#include "update/update_main.h"

#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/file_copy.h"
#include "update/format.h"
#include "update/setup_manager.h"

namespace trevlin {

namespace {

// Product names in the order they are looked up: the append disc before the
// animation edition.
constexpr const char* kProductNames[] = {"Quorvan（アペンドディスク）", "Quorvan（アニメ追加版）"};
constexpr const char* kSourceProgram = "data\\Quorvan.exe";
constexpr const char* kTargetProgram = "\\Quorvan.exe";

}  // namespace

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
    if (CopyFileA(kSourceProgram, target.c_str(), FALSE)) {
        MessageBoxA(nullptr, Sjis("修正が完了しました").c_str(), Sjis("確認").c_str(), MB_ICONINFORMATION);
    } else {
        MessageBoxA(nullptr, Sjis("実行ファイルのコピーに失敗しました").c_str(), Sjis("エラー").c_str(), MB_ICONERROR);
    }
    return 0;
}

}  // namespace trevlin
