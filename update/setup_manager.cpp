/*
 * Construction opens the setup-information file, then clears the installation state; destruction
 * joins the install thread before closing the file that thread checks, and Reset joins before
 * clearing, so no copy reads fields as they change.
 */
#include "update/setup_manager.h"

namespace trevlin {

CSetupManager::CSetupManager() {
    OpenSetupInformation();
    Reset();
}

CSetupManager::~CSetupManager() {
    Join();
    CloseSetupInformation();
}

void CSetupManager::Reset() {
    Join();
    CCriticalLock lock(&m_Lock);
    m_hOwnerWnd = nullptr;
    m_ProductName.clear();
    m_SourceFolder.clear();
    m_InstallFolder.clear();
    m_CurrentSource.clear();
    m_CurrentTarget.clear();
    m_RequiredSize = 0;
    m_CopiedSize = 0;
    m_Done = false;
    m_Aborted = false;
    m_UninstallProgress = 0;
    m_Files.clear();
    m_InstalledFiles.clear();
    m_InstalledFolders.clear();
}

}  // namespace trevlin
