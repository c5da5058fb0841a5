#include "registry/AccountFile.h"
#include "platform/core/WinApp.h"
#include "registry/Account.h"
#include "tests/support/AccountData.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

// The executable's folder is a temporary folder of its own; the account globals start empty.
class AccountFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.SetExecutablePath(FromUtf8(m_folder.PathOf("quorvane")));
        g_arrDevGroup.RemoveAll();
        g_strPassword.Empty();
    }

    CWinApp m_app;
    TempFolder m_folder;
    const std::string& m_dir = m_folder.Path();
};

// What f returns when no file may grow past 4096 bytes, as on a disk nearly full.
template <class F>
auto UnderFileSizeLimit(F f)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved = {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = f();
    setrlimit(RLIMIT_FSIZE, &saved);
    return result;
}

} // namespace

TEST_F(AccountFileTest, pathIsTheExecutablesFolderAndTheAccountName)
{
    EXPECT_EQ(AccountFilePath(L"张三"), FromUtf8(m_dir + "/张三.cfg"));
    EXPECT_EQ(AccountFilePath(L"a b\\c"), FromUtf8(m_dir + "/a b\\c.cfg"));
    // Named in code page 936, as an archive made on the original platform names it: the
    // account's file until one is named in UTF-8.
    m_folder.Write("\xD5\xC5\xC8\xFD.cfg", "");
    EXPECT_EQ(AccountFilePath(L"张三"), PathFromBytes(m_dir + "/\xD5\xC5\xC8\xFD.cfg"));
    m_folder.Write("张三.cfg", "");
    EXPECT_EQ(AccountFilePath(L"张三"), FromUtf8(m_dir + "/张三.cfg"));
}

TEST_F(AccountFileTest, aFolderNamedInGbkHoldsItsAccounts)
{
    // "中文" as an archive made on the original platform names it.
    const std::string folder = "\xD6\xD0\xCE\xC4";
    std::filesystem::create_directory(m_folder.PathOf(folder));
    m_folder.Write(folder + "/acc.cfg", "pw\r\n{u}\r\n");
    m_app.SetExecutablePath(PathFromBytes(m_folder.PathOf(folder + "/quorvane")));

    ASSERT_EQ(LoadAccountFile(L"acc"), AccountLoadResult::Loaded);
    EXPECT_EQ(g_strPassword, L"pw");
    g_arrDevGroup.Add(MakeUser(L"v", 1));
    ASSERT_TRUE(SaveAccountFile(L"acc"));
    ASSERT_EQ(CreateAccountFile(L"new", L"pw"), AccountWriteResult::Written);
    EXPECT_EQ(m_folder.Read(folder + "/acc.cfg"), "pw\r\n{u}\r\n{v}\r\n" + Gbk(DeviceLine("v", 0)));
    EXPECT_EQ(m_folder.Read(folder + "/new.cfg"), "pw\r\n");
    EXPECT_EQ(m_folder.Listing(), folder + ";");
}

TEST_F(AccountFileTest, namesThatLeadOutOfTheFolderAreNeverFiles)
{
    std::filesystem::create_directory(m_folder.PathOf("sub"));
    m_folder.Write("sub/x.cfg", "pw\r\n");
    for (const CString& name : {CString(L"sub/x"), CString(L"../x"), CString(L"x\0y", 3)}) {
        EXPECT_TRUE(AccountFilePath(name).IsEmpty()) << name;
        EXPECT_EQ(LoadAccountFile(name), AccountLoadResult::NoFile) << name;
        EXPECT_EQ(CreateAccountFile(name, L"pw"), AccountWriteResult::Failed) << name;
        EXPECT_FALSE(SaveAccountFile(name)) << name;
    }
    EXPECT_EQ(m_folder.Listing(), "sub;");
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/../x.cfg"));
}

TEST_F(AccountFileTest, dotAndDotDotAreOrdinaryAccounts)
{
    m_folder.Write("...cfg", "up\r\n{u}\r\n");
    ASSERT_EQ(LoadAccountFile(L".."), AccountLoadResult::Loaded);
    EXPECT_EQ(g_strPassword, L"up");
    ASSERT_EQ(g_arrDevGroup.GetSize(), 1);
    EXPECT_TRUE(SaveAccountFile(L".."));
    EXPECT_EQ(m_folder.Read("...cfg"), "up\r\n{u}\r\n");

    ASSERT_EQ(CreateAccountFile(L".", L"dot"), AccountWriteResult::Written);
    EXPECT_EQ(m_folder.Read("..cfg"), "dot\r\n");
    EXPECT_EQ(AccountFilePath(L"."), FromUtf8(m_dir + "/..cfg"));
    EXPECT_EQ(m_folder.Listing().size(), std::string("..cfg;...cfg;").size());
}

TEST_F(AccountFileTest, everyNameWhoseFileCanExistIsCreatedSavedAndLoaded)
{
    for (int length : {245, 251}) {
        const CString name(L'x', length);
        ASSERT_EQ(CreateAccountFile(name, L"pw"), AccountWriteResult::Written) << length;
        // Damaged since: the save keeps it under a name the folder can hold.
        m_folder.Write(std::string(length, 'x') + ".cfg", "pw\r\n{u");
        ASSERT_EQ(LoadAccountFile(name), AccountLoadResult::Loaded) << length;
        g_arrDevGroup.Add(MakeUser(L"u", 1));
        EXPECT_TRUE(SaveAccountFile(name)) << length;
        EXPECT_EQ(LoadAccountFile(name), AccountLoadResult::Loaded) << length;
        EXPECT_EQ(g_arrDevGroup.GetSize(), 1) << length;
        m_folder.Write(std::string(length, 'x') + ".cfg", "pw\r\n{v");
        EXPECT_TRUE(SaveAccountFile(name)) << length;
    }
    const std::string x245(245, 'x'), x251(251, 'x');
    EXPECT_EQ(m_folder.Listing(),
              x245 + ".cfg;" + x245 + ".cfg.bak;" + x245 + ".cfg.bak2;" + x251 + ".cfg;" + x251 + "~;" + x251 + "~2;");
    EXPECT_EQ(m_folder.Read(x251 + "~"), "pw\r\n{u");

    // One byte more and the file name is over the folder's limit.
    EXPECT_EQ(LoadAccountFile(CString(L'x', 252)), AccountLoadResult::NoFile);
    EXPECT_EQ(LoadAccountFile(CString(L'x', 300)), AccountLoadResult::NoFile);
    EXPECT_FALSE(SaveAccountFile(CString(L'x', 300)));
}

TEST_F(AccountFileTest, onlyARegularFileOrALinkToOneIsRead)
{
    ASSERT_EQ(mkfifo(m_folder.PathOf("fifo.cfg").c_str(), 0600), 0);
    // A writer is there, so that a reader that opened the FIFO would find it empty instead of
    // waiting for ever.
    const int writer = open(m_folder.PathOf("fifo.cfg").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(symlink("/dev/null", m_folder.PathOf("device.cfg").c_str()), 0);
    m_folder.Write("real", "pw\r\n{u}\r\n");
    ASSERT_EQ(symlink("real", m_folder.PathOf("link.cfg").c_str()), 0);

    g_strPassword = L"keep";
    EXPECT_EQ(LoadAccountFile(L"fifo"), AccountLoadResult::ReadFailed);
    EXPECT_EQ(LoadAccountFile(L"device"), AccountLoadResult::ReadFailed);
    EXPECT_EQ(g_strPassword, L"keep");
    close(writer);

    ASSERT_EQ(LoadAccountFile(L"link"), AccountLoadResult::Loaded);
    EXPECT_EQ(g_strPassword, L"pw");
    EXPECT_EQ(g_arrDevGroup.GetSize(), 1);
}

TEST_F(AccountFileTest, creationWritesThePasswordLineAloneForItsOwnerOnlyAndNeverOverAnotherFile)
{
    const mode_t umaskBefore = umask(022);
    const AccountWriteResult created = CreateAccountFile(L"alice", L"中文pw");
    umask(umaskBefore);
    ASSERT_EQ(created, AccountWriteResult::Written);
    EXPECT_EQ(m_folder.Read("alice.cfg"), "\xD6\xD0\xCE\xC4pw\r\n");
    struct stat st;
    ASSERT_EQ(stat(m_folder.PathOf("alice.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(CreateAccountFile(L"alice", L"other"), AccountWriteResult::Exists);
    EXPECT_EQ(m_folder.Read("alice.cfg"), "\xD6\xD0\xCE\xC4pw\r\n");
    g_arrDevGroup.Add(MakeUser(L"stale", 1));
    ASSERT_EQ(LoadAccountFile(L"alice"), AccountLoadResult::Loaded);
    EXPECT_EQ(g_strPassword, L"中文pw");
    EXPECT_EQ(g_arrDevGroup.GetSize(), 0);
    EXPECT_EQ(m_folder.Listing(), "alice.cfg;");
}

TEST_F(AccountFileTest, saveRewritesTheWholeFileAndLoadReadsItBack)
{
    m_folder.Write("bob.cfg", "old\r\n{old user}\r\n");
    g_strPassword = L"";
    g_arrDevGroup.Add(MakeUser(L"u", 2));
    ASSERT_TRUE(SaveAccountFile(L"bob"));
    EXPECT_EQ(m_folder.Read("bob.cfg"), "\r\n{u}\r\n" + Gbk(DeviceLine("u", 0) + DeviceLine("u", 1)));

    g_strPassword = L"x";
    g_arrDevGroup.RemoveAll();
    ASSERT_EQ(LoadAccountFile(L"bob"), AccountLoadResult::Loaded);
    EXPECT_EQ(g_strPassword, L"");
    CArray<DEVGROUP, DEVGROUP> expected;
    expected.Add(MakeUser(L"u", 2));
    EXPECT_TRUE(SameGroups(g_arrDevGroup, expected));
}

TEST_F(AccountFileTest, aMissingOrUnreadableFileTouchesNothing)
{
    g_strPassword = L"keep";
    g_arrDevGroup.Add(MakeUser(L"keep", 1));
    EXPECT_EQ(LoadAccountFile(L"nobody"), AccountLoadResult::NoFile);
    std::filesystem::create_directory(m_folder.PathOf("folder.cfg"));
    EXPECT_EQ(LoadAccountFile(L"folder"), AccountLoadResult::ReadFailed);
    EXPECT_EQ(g_strPassword, L"keep");
    EXPECT_EQ(g_arrDevGroup.GetSize(), 1);
}

TEST_F(AccountFileTest, aFailedSaveLeavesThePreviousFileWhole)
{
    const std::string old = "old\r\n{u}\r\na|b|c|d|e|1\r\n";
    m_folder.Write("carol.cfg", old);
    g_strPassword = L"new";
    g_arrDevGroup.Add(MakeUser(L"many", 2000));

    // The writes fail part-way.
    EXPECT_FALSE(UnderFileSizeLimit([] { return SaveAccountFile(L"carol"); }));
    EXPECT_EQ(UnderFileSizeLimit([] { return CreateAccountFile(L"carol", CString(L'p', 5000)); }),
              AccountWriteResult::Failed);
    EXPECT_EQ(m_folder.Read("carol.cfg"), old);
    EXPECT_EQ(m_folder.Listing(), "carol.cfg;");
}

TEST_F(AccountFileTest, aSaveThatCannotReplaceTheFileFails)
{
    std::filesystem::create_directory(m_folder.PathOf("dave.cfg"));
    EXPECT_FALSE(SaveAccountFile(L"dave"));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.PathOf("dave.cfg")));
    EXPECT_EQ(m_folder.Listing(), "dave.cfg;");

    m_app.SetExecutablePath(FromUtf8(m_dir + "/missing/quorvane"));
    EXPECT_FALSE(SaveAccountFile(L"dave"));
    EXPECT_EQ(CreateAccountFile(L"dave", L"pw"), AccountWriteResult::Failed);
}

TEST(AccountFileWithoutApp, hasNoPath)
{
    ASSERT_EQ(AfxGetApp(), nullptr);
    EXPECT_TRUE(AccountFilePath(L"alice").IsEmpty());
    EXPECT_FALSE(SaveAccountFile(L"alice"));
    EXPECT_EQ(LoadAccountFile(L"alice"), AccountLoadResult::NoFile);
}

TEST_F(AccountFileTest, aFileReadOnlyInPartIsKeptAsItWasBeforeTheFirstSave)
{
    const std::string kDamaged[] = {
        // Re-saved as UTF-8 by a text editor.
        "\xE5\xAF\x86\xE7\xA0\x81\r\n{\xE5\xBC\xA0\xE4\xB8\x89}\r\nid|key|dev|\xE7\x81\xAF|\xE6\xA5\xBC|1\r\n{b}\r\n",
        "pw\r\n{a}\r\n1|2|3|4|5|6\r\n{b\r\n7|8|9|10|11|12\r\n",
        std::string("pw\r\n{a}\r\n1|2|3|4|5|6\r\n\0{b}\r\n7|8|9|10|11|12\r\n", 44),
        // The lead byte takes the only "}" as its second byte.
        "pw\r\n{a\x81}\r\n1|2|3|4|5|6\r\n",
    };
    for (const std::string& bytes : kDamaged) {
        m_folder.Write("acc.cfg", bytes);
        ASSERT_EQ(LoadAccountFile(L"acc"), AccountLoadResult::Loaded);
        g_arrDevGroup.Add(MakeUser(L"new", 1));
        ASSERT_TRUE(SaveAccountFile(L"acc"));
        EXPECT_EQ(m_folder.Read("acc.cfg.bak"), bytes);
        EXPECT_NE(m_folder.Read("acc.cfg"), bytes);
        EXPECT_EQ(m_folder.Listing().size(), std::string("acc.cfg;acc.cfg.bak;").size());

        // Only the first save: what it wrote reads back whole.
        std::filesystem::remove(m_folder.PathOf("acc.cfg.bak"));
        ASSERT_TRUE(SaveAccountFile(L"acc"));
        EXPECT_EQ(m_folder.Listing(), "acc.cfg;");
    }
}

TEST_F(AccountFileTest, aFileThatReadsBackWholeGetsNoCopy)
{
    const std::tuple<const wchar_t*, std::string, std::string> rows[] = {
        {L"acc", "acc.cfg", "\xD6\xD0\r\n{u}\r\n{v}\r\n1|2|3|4|5|6\r\n"},
        // Characters of the user-defined areas and the single byte 0xFF.
        {L"acc", "acc.cfg", "\xAA\xA1pw\r\n{\xAF\xFE\xF8\xA1}\r\n\xFE\xFE|\xA1\x40|\xA7\xA0|\xA2\xE3|\xFF|1\r\n"},
        // The file of "张三" named in code page 936 is found by that name and saved under its own.
        {L"张三", "\xD5\xC5\xC8\xFD.cfg", "pw\r\n{u}\r\n"},
    };
    for (const auto& [account, file, bytes] : rows) {
        m_folder.Write(file, bytes);
        ASSERT_EQ(LoadAccountFile(account), AccountLoadResult::Loaded) << bytes;
        ASSERT_TRUE(SaveAccountFile(account)) << bytes;
        EXPECT_EQ(m_folder.Read(file), bytes);
        EXPECT_EQ(m_folder.Listing(), file + ";");
        std::filesystem::remove(m_folder.PathOf(file));
    }
    m_folder.Write("acc.cfg", std::get<2>(rows[0]));
    ASSERT_EQ(LoadAccountFile(L"acc"), AccountLoadResult::Loaded);

    // A damaged file of another account leaves this one's save alone.
    m_folder.Write("other.cfg", "pw\r\n{x");
    ASSERT_EQ(LoadAccountFile(L"other"), AccountLoadResult::Loaded);
    ASSERT_TRUE(SaveAccountFile(L"acc"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("acc.cfg.bak")));
}

TEST_F(AccountFileTest, eachVersionRewrittenSinceTheLoadIsKeptInACopyOfItsOwnOnlyItsOwnerCanRead)
{
    m_folder.Write("acc.cfg", "pw\r\n{u}\r\n");
    ASSERT_EQ(chmod(m_folder.PathOf("acc.cfg").c_str(), 0600), 0);
    ASSERT_EQ(LoadAccountFile(L"acc"), AccountLoadResult::Loaded);
    m_folder.Write("elsewhere", "keep");
    ASSERT_EQ(symlink("elsewhere", m_folder.PathOf("acc.cfg.bak").c_str()), 0);
    // An editor saves twice, each time between two saves of the console, and then once more
    // what it saved the first time.
    const std::string edited[] = {"pw\r\n{u}\r\n{first edit}\r\n", "pw\r\n{u}\r\n{second edit}\r\n"};
    for (const std::string& version : {edited[0], edited[1], edited[0]}) {
        m_folder.Write("acc.cfg", version);
        ASSERT_TRUE(SaveAccountFile(L"acc"));
    }
    EXPECT_EQ(m_folder.Read("acc.cfg.bak2"), edited[0]);
    EXPECT_EQ(m_folder.Read("acc.cfg.bak3"), edited[1]);
    EXPECT_EQ(m_folder.Read("elsewhere"), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(m_folder.PathOf("acc.cfg.bak")));
    struct stat st;
    ASSERT_EQ(stat(m_folder.PathOf("acc.cfg.bak3").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // What the save wrote is what the next one finds.
    ASSERT_TRUE(SaveAccountFile(L"acc"));
    EXPECT_EQ(m_folder.Listing(), "acc.cfg;acc.cfg.bak;acc.cfg.bak2;acc.cfg.bak3;elsewhere;");

    // A file named in UTF-8 that appears beside the one named in code page 936 that the
    // console loaded is a version it never read.
    m_folder.Write("\xD5\xC5\xC8\xFD.cfg", "pw\r\n");
    ASSERT_EQ(LoadAccountFile(L"张三"), AccountLoadResult::Loaded);
    m_folder.Write("张三.cfg", "pw\r\n{restored}\r\n");
    ASSERT_TRUE(SaveAccountFile(L"张三"));
    EXPECT_EQ(m_folder.Read("张三.cfg.bak"), "pw\r\n{restored}\r\n");
}

TEST_F(AccountFileTest, noSaveWithoutTheCopyOfAFileReadOnlyInPart)
{
    const std::string bytes = "pw\r\n{a}\r\n1|2|3|4|5|6\r\n{b\r\n" + std::string(8000, ' ');
    m_folder.Write("acc.cfg", bytes);
    ASSERT_EQ(LoadAccountFile(L"acc"), AccountLoadResult::Loaded);
    // The copy, and only the copy, is over the limit.
    EXPECT_FALSE(UnderFileSizeLimit([] { return SaveAccountFile(L"acc"); }));
    EXPECT_EQ(m_folder.Read("acc.cfg"), bytes);
    EXPECT_EQ(m_folder.Listing(), "acc.cfg;");
}

namespace {

// Runs save in a child traced up to the entry of its nth fsync, calls atFsync, lets the child
// go on and returns its exit status.
template <class Save, class AtFsync>
int SaveTracedToFsync(Save save, int nth, AtFsync atFsync)
{
    const pid_t pid = fork();
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        _exit(save() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    for (int signal = 0, seen = 0; seen < nth;) {
        ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
        if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
            ADD_FAILURE() << "the save ended before fsync " << nth;
            return status;
        }
        signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        __ptrace_syscall_info info = {};
        if (signal == 0 && ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) > 0 &&
            info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_fsync)
            ++seen;
    }
    atFsync(pid);
    ptrace(PTRACE_DETACH, pid, nullptr, 0);
    waitpid(pid, &status, 0);
    return status;
}

} // namespace

// The first fsync puts the new content on the disk, the second the folder's rename.
TEST_F(AccountFileTest, whatHappensWhileTheSaveFlushesLosesNoVersion)
{
    m_folder.Write("acc.cfg", "pw\r\n{u}\r\n");
    auto loadAndSave = [] { return LoadAccountFile(L"acc") == AccountLoadResult::Loaded && SaveAccountFile(L"acc"); };
    // An editor saves while the new content goes to the disk: its version is kept.
    const std::string edited = "pw\r\n{u}\r\n{saved during the flush}\r\n";
    EXPECT_EQ(SaveTracedToFsync(loadAndSave, 1, [&](pid_t) { m_folder.Write("acc.cfg", edited); }), 0);
    EXPECT_EQ(m_folder.Read("acc.cfg.bak"), edited);

#if defined(__x86_64__)
    // The folder's flush fails after the rename: the save says so, and the next save knows
    // the file as its own rather than keep a copy of it.
    std::filesystem::remove(m_folder.PathOf("acc.cfg.bak"));
    auto failThenSave = [] {
        const bool loaded = LoadAccountFile(L"acc") == AccountLoadResult::Loaded;
        g_arrDevGroup.Add(MakeUser(L"new", 1));
        return loaded && !SaveAccountFile(L"acc") && SaveAccountFile(L"acc");
    };
    auto failTheCall = [](pid_t pid) { ptrace(PTRACE_POKEUSER, pid, offsetof(user_regs_struct, orig_rax), -1L); };
    EXPECT_EQ(SaveTracedToFsync(failThenSave, 2, failTheCall), 0);
    EXPECT_EQ(m_folder.Listing(), "acc.cfg;");
#endif
}
