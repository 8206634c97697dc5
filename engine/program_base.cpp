/*
 * Registers with the application manager for the object's lifetime and pumps messages through the
 * application fetched at construction.
 */
#include "engine/program_base.h"

#include "engine/app_interface.h"
#include "engine/app_manager.h"

CProgramBase::CProgramBase() {
    CAppManager::RegisterProgram(this);
    m_App = CAppManager::GetApp();
}

CProgramBase::~CProgramBase() { CAppManager::UnregisterProgram(this); }

bool CProgramBase::PumpMessage() { return m_App ? m_App->PumpMessage() : false; }
