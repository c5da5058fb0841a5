/*
 * Tests CFile opening, reading and writing, and CAtomicFile, which writes to a temporary file
 * beside the target and puts it in the target's place on Commit. The tests check the target's
 * content, how many folder entries are left, and the mode, owner and group after plain,
 * concurrent, killed and cross-user replacements. A lock file beside the target keeps replacements
 * apart. SwitchOffLockOf plants a folder at the lock's name to test what happens without the lock.
 */
#include "platform/core/AtomicFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class FileTest : public ::testing::Test
{
protected:
    // Paths inside the temporary folder, converted from UTF-8 to CString.
    CString Path(const char* name) const { return FromUtf8(m_folder.PathOf(name)); }
    std::string Content(const char* name) const { return m_folder.Read(name); }

    // One whole replacement of the file name with content.
    void Replace(const std::string& name, const std::string& content) const
    {
        CAtomicFile file;
        ASSERT_TRUE(file.Open(Path(name.c_str()))) << name;
        file.Write(content.data(), static_cast<UINT>(content.size()));
        // Only Commit puts the new content in the target's place; without it the target keeps its
        // old content.
        file.Commit();
    }

    size_t EntryCount() const
    {
        // Counts the folder's direct entries, which the tests use to see which temporary or lock
        // files were left.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(m_dir), {}));
    }

    // Plants a folder where the target's lock file would go, as anyone who may write in the
    // folder can: no replacement of the target gets the lock from then on.
    void SwitchOffLockOf(const char* name) const
    {
        // An open replacement has its lock file in the folder, which is how the .lock name is
        // found; holder is never committed.
        CAtomicFile holder;
        ASSERT_TRUE(holder.Open(Path(name)));
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
            if (entry.path().extension() == ".lock") {
                std::filesystem::remove(entry.path());
                std::filesystem::create_directory(entry.path());
            }
        }
    }

    TempFolder m_folder;
    // A reference into m_folder, valid because m_folder is declared, and so constructed, first.
    const std::string& m_dir = m_folder.Path();
};

template <class F>
void ExpectFileException(F f)
{
    // Fails the test unless f throws a CFileException pointer, which is then released with Delete.
    try {
        f();
        ADD_FAILURE() << "no CFileException";
    } catch (CFileException* e) {
        e->Delete();
    }
}

} // namespace

TEST_F(FileTest, openReadsOnlyExistingFilesAndNeverAFolder)
{
    CFile file;
    CFileException error(CFileException::none, 0, CString());
    EXPECT_FALSE(file.Open(Path("missing"), CFile::modeRead | CFile::typeBinary, &error));
    // The exception keeps the errno of the failed open along with the cause it maps to.
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A folder is refused both for reading and for creating.
    EXPECT_FALSE(file.Open(FromUtf8(m_dir), CFile::modeRead | CFile::typeBinary));
    EXPECT_FALSE(file.Open(FromUtf8(m_dir), CFile::modeCreate | CFile::modeWrite));
    // After the failed opens the handle is still null.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
}

TEST_F(FileTest, openTakesRegularFilesAndLinksToThemOnlyAndNeverWaits)
{
    // No writer will ever come: an open that waited for one would never return.
    ASSERT_EQ(mkfifo((m_dir + "/fifo").c_str(), 0600), 0);
    // A link to /dev/null, a device, which must be refused like the FIFO.
    ASSERT_EQ(symlink("/dev/null", (m_dir + "/device").c_str()), 0);
    std::ofstream(m_dir + "/plain") << "abc";
    ASSERT_EQ(symlink("plain", (m_dir + "/link").c_str()), 0);
    for (const char* name : {"fifo", "device"}) {
        CFile file;
        CFileException error(CFileException::none, 0, CString());
        EXPECT_FALSE(file.Open(Path(name), CFile::modeRead | CFile::typeBinary, &error)) << name;
        EXPECT_NE(error.m_lOsError, 0) << name;
        // Refused for what the file is, not reported as missing.
        EXPECT_NE(error.m_lOsError, ENOENT) << name;
        EXPECT_FALSE(file.Open(Path(name), CFile::modeCreate | CFile::modeWrite)) << name;
    }
    CFile file;
    ASSERT_TRUE(file.Open(Path("link"), CFile::modeRead | CFile::typeBinary));
    char buffer[4] = {};
    // The link to a regular file opens; asking for 4 bytes returns the 3 it holds.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
}

TEST_F(FileTest, createTruncatesAndReadGetsWhatWasWritten)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open(Path("f"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        file.Write("0123456789", 10);
        file.Close();
        // Reopening with modeCreate truncates the ten bytes, so only the later four remain.
        ASSERT_TRUE(file.Open(Path("f"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        file.Write("ab\0c", 4);
    }
    CFile file;
    ASSERT_TRUE(file.Open(Path("f"), CFile::modeRead | CFile::typeBinary));
    EXPECT_EQ(file.GetLength(), 4u);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
    // The zero byte inside the data comes back, so nothing stops at it.
    EXPECT_EQ(std::string(buffer, 4), std::string("ab\0c", 4));
}

TEST_F(FileTest, failingReadsAndWritesRaise)
{
    CFile file;
    ASSERT_TRUE(file.Open(Path("f"), CFile::modeCreate | CFile::modeWrite));
    char buffer[4];
    // Reading a file opened only for writing raises.
    ExpectFileException([&] { file.Read(buffer, sizeof buffer); });
    file.Close();
    ASSERT_TRUE(file.Open(Path("f"), CFile::modeRead));
    ExpectFileException([&] { file.Write("x", 1); });
}

TEST_F(FileTest, atomicReplacementKeepsTheOldContentUntilCommit)
{
    std::ofstream(m_dir + "/target") << "old";
    chmod((m_dir + "/target").c_str(), 0640);
    {
        CAtomicFile file;
        ASSERT_TRUE(file.Open(Path("target")));
        file.Write("new", 3);
        // The write goes to the temporary file, so the target still holds the old content.
        EXPECT_EQ(Content("target"), "old");
    }
    // Destroyed without Commit: the old content stays and the temporary file is gone, leaving one
    // entry.
    EXPECT_EQ(Content("target"), "old");
    EXPECT_EQ(EntryCount(), 1u);

    Replace("target", "new content");
    EXPECT_EQ(Content("target"), "new content");
    EXPECT_EQ(EntryCount(), 1u);
    struct stat st;
    ASSERT_EQ(stat((m_dir + "/target").c_str(), &st), 0);
    // The replaced file keeps the target's mode 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileTest, atomicReplacementThatCannotRenameRaisesAndCleansUp)
{
    std::filesystem::create_directory(m_dir + "/target");
    CAtomicFile file;
    ASSERT_TRUE(file.Open(Path("target")));
    file.Write("new", 3);
    // The target is a folder, so putting the file in its place fails; the folder stays and the
    // temporary file is removed.
    ExpectFileException([&] { file.Commit(); });
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/target"));
    EXPECT_EQ(EntryCount(), 1u);

    CAtomicFile nowhere;
    // Open fails when the target's folder does not exist.
    EXPECT_FALSE(nowhere.Open(Path("missing/target")));

    // Where no lock can be had, another replacement may swap the temporary file for its own,
    // which is then neither renamed over the target nor removed.
    std::ofstream(m_dir + "/plain") << "old";
    CAtomicFile swapped;
    ASSERT_TRUE(swapped.Open(Path("plain")));
    swapped.Write("new", 3);
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
        if (entry.path().extension() == ".tmp") {
            std::filesystem::remove(entry.path());
            // A new file with other content now sits at the temporary file's name.
            std::ofstream(entry.path()) << "other";
        }
    }
    ExpectFileException([&] { swapped.Commit(); });
    EXPECT_EQ(Content("plain"), "old");
    // The folder target, plain and the foreign temporary file remain: Commit neither put it in
    // place nor removed it.
    EXPECT_EQ(EntryCount(), 3u);
}

TEST_F(FileTest, killedReplacementsLeaveOwnerOnlyFilesThatOnlyTheNextHolderOfTheLockRemoves)
{
    std::ofstream(m_dir + "/target") << "old";
    // Without the lock, what killed replacements leave stays until someone holds the lock.
    SwitchOffLockOf("target");
    auto killMidway = [&] {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CAtomicFile file;
            CAtomicFile copy;
            // The child opens a replacement and a copy beside it, writes to the copy, then dies by
            // SIGKILL before any Commit or destructor can run.
            if (file.Open(Path("target")) && copy.OpenCopy(Path("target.bak"), file))
                copy.Write("secret", 6);
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The child must have ended by the signal, not by returning.
        ASSERT_TRUE(WIFSIGNALED(status));
    };
    for (int kill = 0; kill < 3; ++kill)
        killMidway();
    // The target, the planted folder and two files of each killed replacement: its own and
    // its copy's.
    EXPECT_EQ(EntryCount(), 8u);
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
        struct stat st;
        ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
        if (entry.path().extension() == ".tmp") {
            // Each leftover temporary file may be read and written by its owner only.
            EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
        }
    }
    // Without the lock another replacement may be under way: its file is not ours to remove.
    Replace("target", "unlocked");
    EXPECT_EQ(Content("target"), "unlocked");
    // Still eight entries: a replacement without the lock removes no leftovers.
    EXPECT_EQ(EntryCount(), 8u);

    // Removing the planted folder lets the next replacement take the lock again.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
        if (entry.path().extension() == ".lock")
            std::filesystem::remove(entry.path());
    }
    killMidway();
    Replace("target", "new");
    EXPECT_EQ(Content("target"), "new");
    // With the lock held, the replacement removes every leftover, down to the target alone.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileTest, everyNameTheFolderCanHoldCanBeReplaced)
{
    // Names up to 255 bytes long; each still replaces, and no extra entry is left behind, so three
    // entries remain.
    for (size_t length : {200u, 249u, 255u}) {
        const std::string name(length, 'n');
        std::ofstream(m_dir + "/" + name) << "old";
        Replace(name, "new");
        EXPECT_EQ(Content(name.c_str()), "new") << length;
    }
    EXPECT_EQ(EntryCount(), 3u);
}

TEST_F(FileTest, replacementGoesThroughLinksAndKeepsOnlyReadAndWriteBits)
{
    std::filesystem::create_directory(m_dir + "/real");
    std::ofstream(m_dir + "/real/target") << "old";
    // 07750 adds the set-user, set-group and sticky bits and execute bits; keeping only read and
    // write leaves 0640.
    ASSERT_EQ(chmod((m_dir + "/real/target").c_str(), 07750), 0);
    ASSERT_EQ(symlink("real/target", (m_dir + "/hop").c_str()), 0);
    ASSERT_EQ(symlink("hop", (m_dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink("real/later", (m_dir + "/dangling").c_str()), 0);

    // link reaches real/target through hop; dangling points at real/later, which does not exist
    // yet and is created.
    for (const char* name : {"link", "dangling"})
        Replace(name, "new");

    EXPECT_EQ(Content("real/target"), "new");
    EXPECT_EQ(Content("real/later"), "new");
    for (const char* name : {"hop", "link", "dangling"})
        EXPECT_TRUE(std::filesystem::is_symlink(m_dir + "/" + name)) << name;
    struct stat st;
    ASSERT_EQ(stat((m_dir + "/real/target").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // real, hop, link and dangling at the top; real holds target and later.
    EXPECT_EQ(EntryCount(), 4u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir + "/real"), {}), 2);
}

// Each row first with the lock, then with a folder planted at its name: the file must be
// whole at every moment either way, and every replacement that succeeds must be whole in it.
TEST_F(FileTest, replacementsOfOneFileEachLeaveItWholeWithOrWithoutTheLock)
{
    // Two contents of different lengths, so a mix or a partial write reads as neither.
    const std::string contents[] = {std::string(50000, 'a'), std::string(70000, 'b')};
    for (const bool lockable : {true, false}) {
        std::ofstream(m_dir + "/target") << contents[0];
        ASSERT_EQ(chmod((m_dir + "/target").c_str(), 0644), 0);
        if (!lockable)
            SwitchOffLockOf("target");
        // Counts failed opens, failed commits and any read of the target that is neither whole
        // content.
        std::atomic<int> failed{0};
        auto replace = [&](const std::string& content) {
            for (int i = 0; i < 50; ++i) {
                CAtomicFile file;
                if (!file.Open(Path("target"))) {
                    ++failed;
                    continue;
                }
                try {
                    file.Write(content.data(), static_cast<UINT>(content.size()));
                    file.Commit();
                } catch (CFileException* e) {
                    e->Delete();
                    ++failed;
                }
                const std::string now = Content("target");
                if (now != contents[0] && now != contents[1])
                    ++failed;
            }
        };
        // Two threads of 50 replacements each on the same target.
        std::thread other(replace, contents[1]);
        replace(contents[0]);
        other.join();
        EXPECT_EQ(failed, 0) << lockable;
        // Without the lock, the planted folder is the second entry.
        EXPECT_EQ(EntryCount(), lockable ? 1u : 2u);
        struct stat st;
        ASSERT_EQ(stat((m_dir + "/target").c_str(), &st), 0);
        // The mode 0644 set first survives a hundred replacements.
        EXPECT_EQ(st.st_mode & 07777, 0644u) << lockable;
    }

    // One under way, the next gives up after its wait rather than overlap.
    CAtomicFile first;
    ASSERT_TRUE(first.Open(Path("lockable")));
    CAtomicFile second;
    // The second open waits 100 ms for the lock that first holds, then fails.
    EXPECT_FALSE(second.Open(Path("lockable"), std::chrono::milliseconds(100)));
    first.Write("first", 5);
    first.Commit();
    EXPECT_EQ(Content("lockable"), "first");
}

// Each row replaces a file of uid 1001, group 2000, mode 0660 as another user.
TEST_F(FileTest, replacementByAnotherUserKeepsOwnerAndGroupAsFarAsItMay)
{
    // Skipped unless root, since each child must take the ids of other users.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as other users";
    // The exit status of a child that replaces path as uid with groups; an alarm ends a
    // replacement that waits for a lock it can never have.
    auto replaceAs = [](uid_t uid, const std::vector<gid_t>& groups, const std::string& path) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Ends the child after 20 seconds so a lock wait cannot hang the test; waitpid then
            // reports the signal, not 0.
            alarm(20);
            CAtomicFile file;
            // Groups are set before the uid, because once setresuid drops root the child can no
            // longer change its groups.
            if (setgroups(groups.size(), groups.data()) != 0 || setresgid(groups[0], groups[0], groups[0]) != 0 ||
                setresuid(uid, uid, uid) != 0 || !file.Open(FromUtf8(path), std::chrono::hours(1)))
                _exit(1);
            try {
                file.Write("new", 3);
                file.Commit();
                _exit(0);
            } catch (CFileException*) {
                _exit(1);
            }
        }
        int status = -1;
        waitpid(pid, &status, 0);
        // The raw waitpid status, which is 0 only when the child exited with 0.
        return status;
    };
    // One case: who acts, with which groups, in a folder of which mode, and the owner, group and
    // mode the target must end with.
    struct Row
    {
        uid_t uid;
        std::vector<gid_t> groups;
        const char* folder;
        uid_t expectedUid;
        gid_t expectedGid;
        mode_t expectedMode;
    } rows[] = {
        {0, {0}, "0777", 1001, 2000, 0660},
        {1002, {1002, 2000}, "0777", 1002, 2000, 0660},
        // Not of the group: it gets no more than everybody else.
        {1003, {1003}, "0777", 1003, 1003, 0600},
        // A folder it may write in but not read.
        {1002, {1002, 2000}, "0333", 1002, 2000, 0660},
    };
    // The test folder must be passable by the other users.
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    // Root keeps owner and group; a member of group 2000 becomes owner and keeps the group; a
    // non-member gets its own group and 0660 drops to 0600.
    for (const Row& row : rows) {
        const std::string folder = m_dir + "/" + row.folder;
        std::filesystem::create_directory(folder);
        // The folder's name is its mode in octal, so "0333" gives write and search but no read.
        ASSERT_EQ(chmod(folder.c_str(), std::stoi(row.folder, nullptr, 8)), 0);
        std::ofstream(folder + "/target") << "old";
        ASSERT_EQ(chown((folder + "/target").c_str(), 1001, 2000), 0);
        ASSERT_EQ(chmod((folder + "/target").c_str(), 0660), 0);
        EXPECT_EQ(replaceAs(row.uid, row.groups, folder + "/target"), 0) << row.uid << " in " << row.folder;
        struct stat st;
        ASSERT_EQ(stat((folder + "/target").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, row.expectedUid) << row.uid;
        EXPECT_EQ(st.st_gid, row.expectedGid) << row.uid;
        EXPECT_EQ(st.st_mode & 07777, row.expectedMode) << row.uid;
    }

    // The lock file that a killed replacement by the file's owner left, which another user
    // may not open, is passed by at once rather than waited for.
    const std::string stale = m_dir + "/stale";
    std::filesystem::create_directory(stale);
    ASSERT_EQ(chmod(stale.c_str(), 0777), 0);
    std::ofstream(stale + "/target") << "old";
    ASSERT_EQ(chown((stale + "/target").c_str(), 1001, 1001), 0);
    ASSERT_EQ(chmod((stale + "/target").c_str(), 0600), 0);
    const pid_t killed = fork();
    if (killed == 0) {
        CAtomicFile file;
        // Killed while the replacement is open, so its lock file is left behind.
        file.Open(FromUtf8(stale + "/target"));
        raise(SIGKILL);
    }
    ASSERT_EQ(waitpid(killed, nullptr, 0), killed);
    // User 1003 must pass the left lock at once; the 20-second alarm in replaceAs would otherwise
    // end it with a signal.
    EXPECT_EQ(replaceAs(1003, {1003}, stale + "/target"), 0);
    EXPECT_EQ(m_folder.Read("stale/target"), "new");

    // A stranger's link in a folder that everybody may write in, such as /tmp, leads nowhere.
    const std::string shared = m_dir + "/shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), 1001, 1001), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    // A link owned by 1002 in a sticky folder owned by 1001, pointing out of the folder.
    ASSERT_EQ(symlink("../outside", (shared + "/target").c_str()), 0);
    ASSERT_EQ(lchown((shared + "/target").c_str(), 1002, 1002), 0);
    CAtomicFile file;
    EXPECT_FALSE(file.Open(FromUtf8(shared + "/target")));
    // Open is refused and nothing is created where the link points.
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/outside"));
}
