#pragma once

#include "platform/core/File.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/ReplacementLock.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

// Replaces a file's content as one step: the new content goes into a temporary file beside
// it, and only when all of it is on the disk does it take the file's name. Each replacement
// creates a temporary file of its own and renames or removes only that one, so that the file
// is one whole replacement's content at every moment, whoever else writes beside it. Until
// Commit succeeds the file keeps its previous content; a replacement given up (an exception,
// or the object destroyed without Commit) leaves no temporary file behind, and the leftovers
// of a killed one, readable by their owner only, go with the next replacement that holds the
// lock (see CReplacementLock).
//
// A symbolic link is followed, as an editor does, where the kernel would follow it (not one
// that a stranger put in a folder such as /tmp): the file it leads to is replaced and the
// link stays. The new file keeps the old one's owner and group where it may.
class CAtomicFile
{
public:
    CAtomicFile() = default;
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Far longer than any replacement of a file the size of an account takes, short enough for
    // an operator to wait out.
    static constexpr std::chrono::seconds kDefaultWait{5};

    // Waits up to waitForOthers for other replacements of the target, then creates the
    // temporary file in the target's folder; false when it cannot.
    BOOL Open(LPCTSTR lpszFileName, std::chrono::milliseconds waitForOthers = kDefaultWait);
    // For a new file beside the name original was opened with, with the attributes original's
    // file gets: its temporary file is made in the folder of lpszFileName, which names its
    // first choice. It takes its name with CommitNew, under original's lock.
    BOOL OpenCopy(LPCTSTR lpszFileName, const CAtomicFile& original);
    void Write(const void* lpBuf, UINT nCount);
    // Puts the content on the disk with the attributes it will have; Commit does it too.
    void Flush();
    // Renames the temporary file over the target, then flushes the folder so that the rename
    // itself survives a crash. The new file has the read and write bits, owner and group of
    // the one it replaces, or, for a new file, is its owner's alone. Raises CFileException on
    // failure; IsInPlace then tells whether the new content took the name all the same.
    void Commit();
    // As Commit, but only where nothing has the name: lpszFileName in the temporary file's
    // folder, or the opened target when null. FALSE, with nothing changed, when something has.
    BOOL CommitNew(LPCTSTR lpszFileName = nullptr);
    bool IsInPlace() const { return m_inPlace; }

private:
    BOOL CreateTemp(const std::string& target, const FileAttributes& attributes);
    // The rename of Commit (bReplace) or CommitNew.
    BOOL TakeName(const std::string& target, bool bReplace);
    bool TempIsOurs() const;
    void SyncFolder() const;
    void Discard();

    std::optional<CFile> m_file;
    CString m_strFileName;
    std::string m_target;
    std::string m_tag;
    std::string m_tempPath;
    dev_t m_tempDevice = 0;
    ino_t m_tempInode = 0;
    FileAttributes m_attributes = {};
    bool m_inPlace = false;
    CReplacementLock m_lock;
};
