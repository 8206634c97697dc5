// The base of a program object (the game object): registered as its thread's
// program from construction to destruction, it runs the program's main routine
// and pumps the application's messages.
#pragma once

class CAppInterface;

class CProgramBase {
public:
    CProgramBase();
    virtual ~CProgramBase();
    CProgramBase(const CProgramBase&) = delete;
    CProgramBase& operator=(const CProgramBase&) = delete;

    virtual void Run() { Main(); }
    virtual void Main() = 0;
    // The application's pump; false (stop) when the thread has no application.
    virtual bool PumpMessage();

    CAppInterface* GetApp() const { return m_App; }

private:
    CAppInterface* m_App;
};
