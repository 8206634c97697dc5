// A task fired by the application's task list; owned by whoever adds it.
#pragma once

class CTimedTask {
public:
    virtual ~CTimedTask() = default;
    virtual void Run() = 0;
};
