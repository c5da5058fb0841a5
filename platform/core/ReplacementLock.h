#pragma once

#include "platform/core/FileAttributes.h"

#include <chrono>
#include <string>

// Makes replacements of one file take turns, among threads and processes alike: each holds
// an exclusive lock on a lock file ".<tag>.lock" beside the file while it replaces it. Turns
// let a replacement see what the one before it wrote; no replacement's safety rests on them,
// as each writes a temporary file of its own.
//
// The lock cannot sit on the file itself, which every replacement swaps for a new one by
// rename. The lock file exists only while a replacement holds it: the holder removes it
// before letting go, and a waiter that got the lock of a removed one tries again. It appears
// under its name already locked and with its final attributes, so that no kill leaves one
// that those who may replace the file cannot open.
class CReplacementLock
{
public:
    CReplacementLock() = default;
    ~CReplacementLock();
    CReplacementLock(const CReplacementLock&) = delete;
    CReplacementLock& operator=(const CReplacementLock&) = delete;

    // Waits waitLimit at most while another replacement holds the lock; false when it still
    // does. True without the lock, at once, where it cannot be had: a file system that cannot
    // lock, a lock file this user may not open, or something else at its name.
    bool Acquire(const std::string& folder, const std::string& tag, const FileAttributes& attributes,
                 std::chrono::milliseconds waitLimit);
    bool IsHeld() const { return m_fd >= 0; }
    void Release();

private:
    enum class Outcome { Held, Busy, Unavailable, Retry };
    Outcome TryOpened(int fd);
    Outcome TryCreate(const std::string& folder, const std::string& tag, const FileAttributes& attributes);

    int m_fd = -1;
    std::string m_path;
};
