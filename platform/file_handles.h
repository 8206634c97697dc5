// Files opened by handle, in the shape of the Windows calls: an access mode, a
// share mode, a creation disposition, 32-bit positions and sizes with their high
// parts, and the calling thread's last error.
//
// Share modes are held with flock on the open file, so they bind every other
// opener, in this process or another: an opener that shares nothing takes the
// file exclusively, one that reads and shares reading takes it shared, and one
// that shares writing takes no lock. An open that the lock refuses fails with
// ERROR_SHARING_VIOLATION and changes nothing (CREATE_ALWAYS truncates only once
// the lock is held). Write access to a read-only file (no owner write bit, as
// GetFileAttributesA reports FILE_ATTRIBUTE_READONLY) is refused even for root.
#pragma once

#include <string>

#include "platform/wintypes.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 0x01;
inline constexpr DWORD FILE_SHARE_WRITE = 0x02;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

// Accepted: the host writes through its cache on its own schedule, and reads
// ahead by itself.
inline constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_READ_FAULT = 30;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;

// INVALID_HANDLE_VALUE on failure (GetLastError tells why). A folder never opens.
HANDLE CreateFileA(const char* path, DWORD access, DWORD shareMode, void* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
// Reads up to n bytes at the position; *done gets the count (0 at the end).
BOOL ReadFile(HANDLE file, void* buffer, DWORD n, DWORD* done, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD n, DWORD* done, void* overlapped);
// Moves the position; returns its low 32 bits (the high part through high when
// given), INVALID_SET_FILE_POINTER on failure. Without high the distance is a
// signed 32-bit value.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method);
// Low 32 bits of the size (the high part through high); INVALID_FILE_SIZE with
// a last error on failure.
DWORD GetFileSize(HANDLE file, DWORD* high);
// Cuts or extends the file at the position.
BOOL SetEndOfFile(HANDLE file);
// Closes a file handle (and its lock).
BOOL CloseHandle(HANDLE handle);

// The calling thread's last error, set by the failing calls of this layer.
DWORD GetLastError();
void SetLastError(DWORD error);

// The text of an error code of GetLastError, as a message box shows it.
std::string FormatSystemMessage(DWORD error);
