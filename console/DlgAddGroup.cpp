/*
 * Asks for a user name. OK trims the name and refuses an empty one. It then uses UserNameFit to
 * tell a name that holds a delimiter from one outside the code page, each with its own message,
 * and closes only when the name fits.
 */
#include "console/DlgAddGroup.h"

#include "console/OperatorTexts.h"
#include "registry/AccountFormat.h"
#include "resources/ResourceIds.h"

IMPLEMENT_DYNAMIC(CDlgAddGroup, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAddGroup, CDialogEx)
    ON_BN_CLICKED(IDOK, &CDlgAddGroup::OnBnClickedOk)
    ON_BN_CLICKED(IDCANCEL, &CDlgAddGroup::OnBnClickedCancel)
END_MESSAGE_MAP()

CDlgAddGroup::CDlgAddGroup() : CDialogEx(IDD_DLG_ADDGROUP) {}

CDlgAddGroup::~CDlgAddGroup() = default;

void CDlgAddGroup::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_USER_NAME, m_strName);
}

void CDlgAddGroup::OnBnClickedOk()
{
    UpdateData(TRUE);
    m_strName.Trim();
    // The empty check comes before UserNameFit so that an empty name gets its own message.
    if (m_strName.IsEmpty()) {
        MessageBox(kUserNameEmptyText);
        return;
    }
    const AccountTextFit fit = UserNameFit(m_strName);
    if (fit == AccountTextFit::HoldsDelimiter) {
        MessageBox(kUserNameBraceText);
        return;
    }
    if (fit == AccountTextFit::OutsideCodePage) {
        MessageBox(kUserNameUnsaveableText);
        return;
    }
    UpdateData(FALSE);
    CDialogEx::OnOK();
}

void CDlgAddGroup::OnBnClickedCancel()
{
    CDialogEx::OnCancel();
}
