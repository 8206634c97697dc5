/*
 * Names a lock after the executable's path and records whether another process already held it;
 * Close releases the lock and resets the handle to -1.
 */
#include "engine/single_instance.h"

#include "engine/utility.h"
#include "platform/instance_lock.h"
#include "platform/system.h"

void CSingleInstance::Create() {
    Close();
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    bool already = false;
    m_Handle = AcquireInstanceLock(BackslashToSlash(path), already);
    m_First = !already;
}

void CSingleInstance::Close() {
    ReleaseInstanceLock(m_Handle);
    m_Handle = -1;
}
