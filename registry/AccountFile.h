#pragma once

#include "platform/core/String.h"

enum class AccountLoadResult { NoFile, Loaded, ReadFailed };
enum class AccountWriteResult { Written, Exists, Failed };

// The executable's folder + account + ".cfg", the name in UTF-8; or, while no such file
// exists, one that names it in code page 936 where there is one. Empty when there is no
// application object or when the name could lead out of that folder ("/" or NUL inside).
CString AccountFilePath(const CString& strAccount);

// Rewrites the whole file from g_strPassword and g_arrDevGroup. The new content takes the
// file's place only once all of it is on the disk: on false the previous file is whole.
// When the file no longer holds what this process last read from or wrote to it, or what it
// read did not read back whole, the save first keeps the file as it is in a copy of its own
// that no later save replaces (<file>.bak, <file>.bak2, ...; <name>~, <name>~2, ... where
// those names are too long), unless a copy already holds it; without that copy it saves
// nothing.
bool SaveAccountFile(const CString& strAccount);

// Writes the file of a new account, its owner's alone: the password line, in the same way as
// a save, but only where nothing has the file's name at that moment (Exists otherwise).
AccountWriteResult CreateAccountFile(const CString& strAccount, const CString& strPassword);

// Fills g_strPassword and g_arrDevGroup from the file. With NoFile or ReadFailed neither is
// touched: an account whose file could not be read must not look empty, or its next save
// would destroy the file.
AccountLoadResult LoadAccountFile(const CString& strAccount);
