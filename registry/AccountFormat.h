#pragma once

#include "registry/Device.h"

#include <cstddef>
#include <string>

// The account file's bytes. Line 1 is the password; each user is a line "{" + name + "}",
// followed by one line per device with its six fields joined by "|". Lines end in CR LF;
// the text is in the ANSI code page. Texts are written whole, whatever their length.
std::string FormatAccountFile(const CString& strPassword, const CArray<DEVGROUP, DEVGROUP>& arrDevGroup);

// Reads what the writer wrote, and whatever a damaged file still holds: the data ends at the
// first NUL byte; lines are found by LF alone; the password is trimmed, nothing else is.
// arrDevGroup is emptied first. True when FormatAccountFile gives back exactly these bytes
// from what was read: false means that a save would lose or change some of them.
bool ParseAccountFile(const char* pData, size_t nSize, CString& strPassword, CArray<DEVGROUP, DEVGROUP>& arrDevGroup);

// Whether the file takes a text that is to go into it: free of the delimiters that mark out
// its lines and fields, and written in the code page without loss.
enum class AccountTextFit {
    Fits,
    HoldsDelimiter,
    // It holds a character that the ANSI code page lacks, which the file would hold as "?".
    OutsideCodePage,
};
// The password takes its line whole.
AccountTextFit PasswordFit(const CString& strPassword);
// A user's name may hold neither of the braces around it.
AccountTextFit UserNameFit(const CString& strName);
// A device's field may hold neither a brace, which marks a user's line, nor the "|" between
// the fields.
AccountTextFit DeviceFieldFit(const CString& strField);
