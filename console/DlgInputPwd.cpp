/*
 * The login dialog. OK only trims the account and password and closes; it is the caller that loads
 * the account's file and compares the password. The new-account button runs CDlgNewAccount and
 * creates the file through CreateAccountFile. On success it closes with IDOK and the new name and
 * password, just as if they had been typed in.
 */
#include "console/DlgInputPwd.h"

#include "console/DlgNewAccount.h"
#include "console/OperatorTexts.h"
#include "registry/AccountFile.h"
#include "resources/ResourceIds.h"

IMPLEMENT_DYNAMIC(CDlgInputPwd, CDialogEx)

CDlgInputPwd::CDlgInputPwd() : CDialogEx(IDD_DLG_INPUTPWD) {}

void CDlgInputPwd::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_ACCOUNT, m_strAccount);
    DDX_Text(pDX, IDC_EDIT_PASSWORD, m_strPassword);
}

BEGIN_MESSAGE_MAP(CDlgInputPwd, CDialogEx)
    ON_BN_CLICKED(IDOK, &CDlgInputPwd::OnBnClickedOk)
    ON_BN_CLICKED(IDC_BTN_NEW_ACCOUNT, &CDlgInputPwd::OnBnClickedNewAccount)
END_MESSAGE_MAP()

void CDlgInputPwd::OnBnClickedOk()
{
    UpdateData(TRUE);
    m_strAccount.Trim();
    m_strPassword.Trim();
    UpdateData(FALSE);
    // The password is not checked here. CQuorvaneDlg::OnInitDialog compares it with the one loaded
    // from the file.
    CDialogEx::OnOK();
}

void CDlgInputPwd::OnBnClickedNewAccount()
{
    CDlgNewAccount dlg;
    if (dlg.DoModal() != IDOK)
        return;
    // Never over an existing account's file, not even one that appeared a moment ago.
    const AccountWriteResult created = CreateAccountFile(dlg.m_strUser, dlg.m_strPassword);
    if (created == AccountWriteResult::Exists) {
        CString strMessage;
        strMessage.Format(kAccountExistsFormat, dlg.m_strUser.GetString());
        MessageBox(strMessage);
        return;
    }
    if (created == AccountWriteResult::Failed) {
        MessageBox(kSaveFailedText);
        return;
    }
    // The new credentials become the login, so the caller then opens the account that was just
    // created.
    m_strAccount = dlg.m_strUser;
    m_strPassword = dlg.m_strPassword;
    UpdateData(FALSE);
    CDialogEx::OnOK();
}
