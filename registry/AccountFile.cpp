#include "registry/AccountFile.h"

#include "platform/core/AnsiText.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/WinApp.h"
#include "registry/Account.h"
#include "registry/AccountFormat.h"
#include "registry/UserListLock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Any name without "/" or NUL stays inside the folder once ".cfg" follows it: "." and ".." are
// the files "..cfg" and "...cfg", and the empty name, which the login accepts, is ".cfg".
bool IsPlainFileName(const CString& strName)
{
    return strName.str().find_first_of(std::wstring(L"/\0", 2)) == std::wstring::npos;
}

// The executable's folder + account + ".cfg", the name in UTF-8. Empty when there is no
// application object or when the name could lead out of that folder.
CString Utf8AccountPath(const CString& strAccount)
{
    const CWinApp* pApp = AfxGetApp();
    if (!pApp || !IsPlainFileName(strAccount))
        return CString();
    // The help-file path is the executable's path with a four-character extension; less the
    // file name and that extension, it is the folder with its trailing separator.
    const CString strHelp(pApp->m_pszHelpFilePath);
    const int nFolder = strHelp.GetLength() - CString(pApp->m_pszExeName).GetLength() - 4;
    if (nFolder < 0)
        return CString();
    return strHelp.Left(nFolder) + strAccount + L".cfg";
}

// Errors of an open that say no account file can be there. Any other (no permission, a
// folder in its place) means a file may exist that we cannot read, which a later save must
// not replace.
bool MeansNoFile(int osError)
{
    return osError == ENOENT || osError == ENOTDIR || osError == ENAMETOOLONG || osError == ELOOP || osError == EINVAL;
}

AccountLoadResult ReadWhole(const CString& strPath, std::string& bytes)
{
    CFile file;
    CFileException error(CFileException::none, 0, CString());
    if (!file.Open(strPath, CFile::modeRead | CFile::typeBinary, &error))
        return MeansNoFile(error.m_lOsError) ? AccountLoadResult::NoFile : AccountLoadResult::ReadFailed;
    try {
        const ULONGLONG length = file.GetLength();
        if (length >= UINT_MAX)
            return AccountLoadResult::ReadFailed;
        bytes.resize(static_cast<size_t>(length));
        // A file that shrank under us is as unreadable as one with a bad sector.
        if (file.Read(bytes.data(), static_cast<UINT>(length)) != length)
            return AccountLoadResult::ReadFailed;
        file.Close();
        return AccountLoadResult::Loaded;
    } catch (CFileException* e) {
        e->Delete();
        return AccountLoadResult::ReadFailed;
    }
}

// What this process last read from or wrote to an account file. A save keeps the file as it
// is beside it first when it no longer holds those bytes (another program or console rewrote
// it since), or when they did not read back whole (a damaged file): a save would drop them.
struct KnownFile
{
    // The account's path named in UTF-8, whichever name its file has: a file that takes the
    // other name meanwhile is one this process never read.
    CString strAccountPath;
    std::string bytes;
    bool bWhole;
};

std::optional<KnownFile>& LastKnown()
{
    static std::optional<KnownFile> known;
    return known;
}

// Copy n of an account's file: "<name>.cfg.bak", then "<name>.cfg.bak2" and so on, or
// "<name>~", "<name>~2" where the folder cannot hold the longer name, so that no account's
// copy fails for the length of its name alone. Not "<name>.bak": the account "x.cfg" would
// share it with the copy of the account "x". Empty when not even the short name fits.
CString CopyPathFor(const CString& strPath, int n)
{
    CString strNumber;
    if (n > 1)
        strNumber.Format(L"%d", n);
    const std::string path = PathToBytes(strPath);
    const size_t nameStart = path.rfind('/') + 1;
    const long maxName = ::pathconf(path.substr(0, nameStart).c_str(), _PC_NAME_MAX);
    const size_t nameLength = path.size() - nameStart + strNumber.GetLength();
    if (maxName < 0 || nameLength + 4 <= static_cast<size_t>(maxName))
        return strPath + L".bak" + strNumber;
    if (nameLength - 3 <= static_cast<size_t>(maxName))
        return strPath.Left(strPath.GetLength() - 4) + L"~" + strNumber;
    return CString();
}

// Compared piece by piece, so that the usual answer, yes, takes no room of its own.
bool HoldsExactly(CFile& file, const std::string& bytes)
{
    if (file.GetLength() != bytes.size())
        return false;
    char piece[65536];
    for (size_t done = 0; done < bytes.size();) {
        // Never more than is known: the file may grow while it is read.
        const UINT count = file.Read(piece, static_cast<UINT>(std::min(sizeof piece, bytes.size() - done)));
        if (count == 0 || std::memcmp(piece, bytes.data() + done, count) != 0)
            return false;
        done += count;
    }
    return true;
}

enum class Holds { Exactly, Other, Nothing, Unknown };

Holds WhatIsAt(const CString& strPath, const std::string& bytes)
{
    CFile file;
    CFileException error(CFileException::none, 0, CString());
    if (!file.Open(strPath, CFile::modeRead | CFile::typeBinary, &error))
        return MeansNoFile(error.m_lOsError) ? Holds::Nothing : Holds::Unknown;
    try {
        return HoldsExactly(file, bytes) ? Holds::Exactly : Holds::Other;
    } catch (CFileException* e) {
        e->Delete();
        return Holds::Unknown;
    }
}

// Each version gets a copy of its own that no later save replaces, and none gets two.
bool KeepAsCopy(const CString& strPath, const std::string& bytes, const CAtomicFile& file)
{
    CAtomicFile copy;
    try {
        if (!copy.OpenCopy(CopyPathFor(strPath, 1), file))
            return false;
        copy.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        for (int n = 1;; ++n) {
            const CString strCopy = CopyPathFor(strPath, n);
            if (strCopy.IsEmpty())
                return false;
            const Holds held = WhatIsAt(strCopy, bytes);
            if (held == Holds::Exactly)
                return true;
            // Something of that name, a link or a file, that is not this version: left alone.
            if (held == Holds::Nothing && copy.CommitNew(strCopy))
                return true;
        }
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

// Called with the new content on the disk, under the account's lock, right before the rename:
// whatever another program or console wrote up to this moment is kept. The file is read once
// more after each copy, as an editor may have saved again meanwhile.
bool KeepVersionsNotKnown(const CString& strAccountPath, const CString& strPath, const CAtomicFile& file)
{
    std::optional<KnownFile>& known = LastKnown();
    if (!known || known->strAccountPath != strAccountPath)
        return true;
    for (int round = 0; round < 4; ++round) {
        const Holds held = WhatIsAt(strPath, known->bytes);
        if (held == Holds::Nothing || (held == Holds::Exactly && known->bWhole))
            return true;
        std::string bytes;
        if (held == Holds::Unknown || ReadWhole(strPath, bytes) != AccountLoadResult::Loaded ||
            !KeepAsCopy(strPath, bytes, file))
            return false;
        // Kept now: a save that fails later must not keep it again.
        known = KnownFile{strAccountPath, std::move(bytes), true};
    }
    return false;
}

enum class WriteMode { Replace, CreateOnly };

AccountWriteResult WriteAccountFile(const CString& strAccount, std::string bytes, WriteMode mode)
{
    const CString strAccountPath = Utf8AccountPath(strAccount);
    const CString strPath = AccountFilePath(strAccount);
    CAtomicFile file;
    if (strPath.IsEmpty() || !file.Open(strPath))
        return AccountWriteResult::Failed;
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Flush();
        if (mode == WriteMode::CreateOnly) {
            if (!file.CommitNew())
                return AccountWriteResult::Exists;
        } else {
            if (!KeepVersionsNotKnown(strAccountPath, strPath, file))
                return AccountWriteResult::Failed;
            file.Commit();
        }
    } catch (CFileException* e) {
        e->Delete();
        // What took the name is what the next save must find there, synced or not.
        if (file.IsInPlace())
            LastKnown() = KnownFile{strAccountPath, std::move(bytes), true};
        return AccountWriteResult::Failed;
    }
    LastKnown() = KnownFile{strAccountPath, std::move(bytes), true};
    return AccountWriteResult::Written;
}

} // namespace

CString AccountFilePath(const CString& strAccount)
{
    CString strPath = Utf8AccountPath(strAccount);
    // A file named in code page 936, as an archive made on Windows unpacks it, is the
    // account's while none is named in UTF-8; it is saved under its own name.
    struct stat st;
    if (!strPath.IsEmpty() && ::lstat(PathToBytes(strPath).c_str(), &st) != 0 && FitsAnsi(strAccount)) {
        const CString strFolder = strPath.Left(strPath.GetLength() - strAccount.GetLength() - 4);
        CString strAnsiPath = strFolder + PathFromBytes(ToAnsi(strAccount) + ".cfg");
        if (::lstat(PathToBytes(strAnsiPath).c_str(), &st) == 0)
            return strAnsiPath;
    }
    return strPath;
}

bool SaveAccountFile(const CString& strAccount)
{
    return WriteAccountFile(strAccount, FormatAccountFile(g_strPassword, g_arrDevGroup), WriteMode::Replace) ==
        AccountWriteResult::Written;
}

AccountWriteResult CreateAccountFile(const CString& strAccount, const CString& strPassword)
{
    return WriteAccountFile(strAccount, FormatAccountFile(strPassword, CArray<DEVGROUP, DEVGROUP>()),
                            WriteMode::CreateOnly);
}

AccountLoadResult LoadAccountFile(const CString& strAccount)
{
    LastKnown().reset();
    std::string bytes;
    const CString strPath = AccountFilePath(strAccount);
    if (strPath.IsEmpty())
        return AccountLoadResult::NoFile;
    const AccountLoadResult read = ReadWhole(strPath, bytes);
    if (read != AccountLoadResult::Loaded) {
        // No file is nothing: one that appears before the first save is kept as a changed one.
        if (read == AccountLoadResult::NoFile)
            LastKnown() = KnownFile{Utf8AccountPath(strAccount), std::string(), true};
        return read;
    }

    CString strPassword;
    CArray<DEVGROUP, DEVGROUP> arrDevGroup;
    const bool bWhole = ParseAccountFile(bytes.data(), bytes.size(), strPassword, arrDevGroup);
    LastKnown() = KnownFile{Utf8AccountPath(strAccount), std::move(bytes), bWhole};
    {
        CUserListLock lock;
        g_arrDevGroup = std::move(arrDevGroup);
    }
    g_strPassword = strPassword;
    return AccountLoadResult::Loaded;
}
