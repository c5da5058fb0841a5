/*
 * Saves and loads an account's file, showing a message box when saving fails.
 */
#include "console/QuorvaneDlg.h"

#include "console/OperatorTexts.h"
#include "registry/AccountFile.h"

void CQuorvaneDlg::SaveConfigFile(const CString& strAccount)
{
    if (!SaveAccountFile(strAccount))
        MessageBox(kSaveFailedText);
}

BOOL CQuorvaneDlg::LoadConfigFile(const CString& strAccount)
{
    // Every result except ReadFailed counts as loaded.
    return LoadAccountFile(strAccount) != AccountLoadResult::ReadFailed;
}
