// A bound callback that other parts store and call later: a member function on
// an object, or a free function. Made on the heap by bind_callback and owned by
// whoever stores it.
#pragma once

#include "update/debug_print.h"
#include "update/format.h"

namespace trevlin {

class function_callback {
public:
    virtual void Call() = 0;
    virtual ~function_callback() = default;
    // Points a member callback at another object of its class.
    virtual void inner_bind(void* object) = 0;
};

template <class T>
class member_function_callback : public function_callback {
public:
    member_function_callback(T* object, void (T::*function)()) : m_Object(object), m_Function(function) {}
    void Call() override {
        if (m_Object && m_Function) (m_Object->*m_Function)();
    }
    void inner_bind(void* object) override { m_Object = static_cast<T*>(object); }

private:
    T* m_Object;
    void (T::*m_Function)();
};

class free_function_callback : public function_callback {
public:
    explicit free_function_callback(void (*function)()) : m_Function(function) {}
    void Call() override {
        if (m_Function) m_Function();
    }
    void inner_bind(void*) override {
        DebugPrint("%s", Sjis("function_callback::inner_bind() グローバルな関数に対してbindは行えない").c_str());
    }

private:
    void (*m_Function)();
};

template <class T>
function_callback* bind_callback(T* object, void (T::*function)()) {
    return new member_function_callback<T>(object, function);
}

inline function_callback* bind_callback(void (*function)()) { return new free_function_callback(function); }

}  // namespace trevlin
