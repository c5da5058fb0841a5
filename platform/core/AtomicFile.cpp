#include "platform/core/AtomicFile.h"

#include "platform/core/SiblingFiles.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's rule for links in folders that everybody may write in and only owners may
// delete from (such as /tmp): a link is followed only when it is the follower's or the
// folder owner's, so that nobody can steer another user's writes elsewhere with one.
bool MayFollow(const std::string& link, const struct stat& linkStat)
{
    if (linkStat.st_uid == ::geteuid())
        return true;
    const std::string folder = FolderPrefix(link);
    struct stat folderStat;
    if (::stat(folder.empty() ? "." : folder.c_str(), &folderStat) != 0)
        return false;
    const bool sharedSticky = (folderStat.st_mode & S_ISVTX) && (folderStat.st_mode & S_IWOTH);
    return !sharedSticky || folderStat.st_uid == linkStat.st_uid;
}

// The file that path names once its symbolic links are followed; it need not exist yet.
bool FollowLinks(std::string& path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        if (!MayFollow(path, st)) {
            errno = EACCES;
            return false;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0)
            return false;
        link.resize(static_cast<size_t>(n));
        path = link.front() == '/' ? link : FolderPrefix(path) + link;
    }
    errno = ELOOP;
    return false;
}

// Never over anything: renamed where the file system can refuse to replace, linked and
// unlinked where it cannot.
bool MoveIfFree(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

CAtomicFile::~CAtomicFile()
{
    Discard();
}

BOOL CAtomicFile::Open(LPCTSTR lpszFileName, std::chrono::milliseconds waitForOthers)
{
    m_strFileName = lpszFileName;
    std::string target = PathToBytes(m_strFileName);
    if (!FollowLinks(target))
        return FALSE;
    const std::string folder = FolderPrefix(target);
    m_tag = SiblingTag(target);
    if (!m_lock.Acquire(folder, m_tag, AttributesOf(target), waitForOthers))
        return FALSE;
    if (m_lock.IsHeld()) {
        RemoveLeftovers(folder, m_tag);
        // Copies go beside the name given, which a link may have led elsewhere.
        const std::string givenFolder = FolderPrefix(PathToBytes(m_strFileName));
        if (givenFolder != folder)
            RemoveLeftovers(givenFolder, m_tag);
    }
    // Taken again under the lock: the holder before us may have replaced the file.
    return CreateTemp(target, AttributesOf(target));
}

BOOL CAtomicFile::OpenCopy(LPCTSTR lpszFileName, const CAtomicFile& original)
{
    m_strFileName = lpszFileName;
    // Named after the original, so that the leftovers of both go with its next replacement.
    m_tag = original.m_tag;
    return CreateTemp(PathToBytes(m_strFileName), original.m_attributes);
}

BOOL CAtomicFile::CreateTemp(const std::string& target, const FileAttributes& attributes)
{
    const int fd = CreateSiblingTemp(FolderPrefix(target), m_tag, m_tempPath);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) {
            ::unlink(m_tempPath.c_str());
            ::close(fd);
        }
        m_tempPath.clear();
        m_lock.Release();
        return FALSE;
    }
    m_target = target;
    m_attributes = attributes;
    m_tempDevice = st.st_dev;
    m_tempInode = st.st_ino;
    m_file.emplace(fd, m_strFileName);
    return TRUE;
}

void CAtomicFile::Write(const void* lpBuf, UINT nCount)
{
    m_file->Write(lpBuf, nCount);
}

void CAtomicFile::Flush()
{
    if (!m_file)
        return;
    try {
        if (!GiveAttributes(m_file->m_hFile, m_attributes))
            AfxThrowFileException(errno, m_strFileName);
        m_file->Flush();
        m_file->Close();
    } catch (CFileException*) {
        Discard();
        throw;
    }
    m_file.reset();
}

void CAtomicFile::Commit()
{
    TakeName(m_target, true);
}

BOOL CAtomicFile::CommitNew(LPCTSTR lpszFileName)
{
    return TakeName(lpszFileName ? PathToBytes(CString(lpszFileName)) : m_target, false);
}

BOOL CAtomicFile::TakeName(const std::string& target, bool bReplace)
{
    Flush();
    try {
        if (!TempIsOurs())
            AfxThrowFileException(EBUSY, m_strFileName);
        const bool bMoved =
            bReplace ? ::rename(m_tempPath.c_str(), target.c_str()) == 0 : MoveIfFree(m_tempPath, target);
        if (!bMoved && !bReplace && errno == EEXIST)
            return FALSE;
        if (!bMoved)
            AfxThrowFileException(errno, m_strFileName);
    } catch (CFileException*) {
        Discard();
        throw;
    }
    m_target = target;
    m_inPlace = true;
    m_tempPath.clear();
    m_lock.Release();
    SyncFolder();
    return TRUE;
}

void CAtomicFile::SyncFolder() const
{
    const std::string folder = FolderPrefix(m_target);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder one may write in but not read cannot be opened to sync: as on the file systems
    // that cannot sync a folder, the rename is then as safe as it gets.
    if (dir < 0 && errno == EACCES)
        return;
    if (dir < 0)
        AfxThrowFileException(errno, m_strFileName);
    // Some file systems cannot sync a folder (EINVAL); there the rename is as safe as it gets.
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(dir);
    if (!synced)
        AfxThrowFileException(error, m_strFileName);
}

// Someone who can write in the folder may have removed our temporary file and put another
// under its name: that one is neither renamed over the target nor removed.
bool CAtomicFile::TempIsOurs() const
{
    struct stat st;
    return ::lstat(m_tempPath.c_str(), &st) == 0 && st.st_dev == m_tempDevice && st.st_ino == m_tempInode;
}

void CAtomicFile::Discard()
{
    m_file.reset();
    if (!m_tempPath.empty()) {
        if (TempIsOurs())
            ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_lock.Release();
}
