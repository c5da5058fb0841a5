/*
 * Collects a new device's six fields and the user who gets it. OnInitDialog fills the box from
 * m_arrUser and preselects m_nUser. The add-user button runs CDlgAddGroup and appends a name that
 * is not yet present to both m_arrUser and the box, so the two stay in the same order. OK checks
 * the trimmed fields in table order, then the user index, and closes only when everything passes.
 */
#include "console/DlgAddDev.h"

#include "console/DlgAddGroup.h"
#include "console/OperatorTexts.h"
#include "registry/AccountFormat.h"
#include "resources/ResourceIds.h"

IMPLEMENT_DYNAMIC(CDlgAddDev, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAddDev, CDialogEx)
    ON_BN_CLICKED(IDC_BTN_ADD_USER, &CDlgAddDev::OnBnClickedAddUser)
    ON_BN_CLICKED(IDOK, &CDlgAddDev::OnBnClickedOk)
    ON_BN_CLICKED(IDCANCEL, &CDlgAddDev::OnBnClickedCancel)
END_MESSAGE_MAP()

CDlgAddDev::CDlgAddDev() : CDialogEx(IDD_DLG_ADDDEV) {}

CDlgAddDev::~CDlgAddDev() = default;

void CDlgAddDev::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_DEVICE_ID, m_strId);
    DDX_Text(pDX, IDC_EDIT_API_KEY, m_strApiKey);
    DDX_Text(pDX, IDC_EDIT_PLATFORM_ID, m_strDeviceId);
    DDX_Text(pDX, IDC_EDIT_DEVICE_NAME, m_strName);
    DDX_Text(pDX, IDC_EDIT_ADDRESS, m_strAddress);
    DDX_Text(pDX, IDC_EDIT_NUMBER, m_strNumber);
    // When nothing is selected, DDX_CBIndex stores -1 in m_nUser, which OnBnClickedOk refuses.
    DDX_CBIndex(pDX, IDC_COMBO_ADDDEV_USER, m_nUser);
    DDX_Control(pDX, IDC_COMBO_ADDDEV_USER, m_combo);
}

BOOL CDlgAddDev::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    for (INT_PTR i = 0; i < m_arrUser.GetSize(); ++i)
        m_combo.AddString(m_arrUser[i]);
    // If m_nUser names no entry, the box starts with nothing selected.
    m_combo.SetCurSel(m_nUser);
    return TRUE;
}

void CDlgAddDev::OnBnClickedAddUser()
{
    CDlgAddGroup dlg;
    if (dlg.DoModal() != IDOK)
        return;
    for (INT_PTR i = 0; i < m_arrUser.GetSize(); ++i) {
        // The comparison is exact and case-sensitive, so "Bob" and "bob" are different users.
        if (m_arrUser[i] == dlg.m_strName) {
            CString strMessage;
            strMessage.Format(kUserExistsFormat, dlg.m_strName.GetString());
            MessageBox(strMessage);
            return;
        }
    }
    m_arrUser.Add(dlg.m_strName);
    m_combo.AddString(dlg.m_strName);
    // Selects the name just added, which is the box's last entry.
    m_combo.SetCurSel(m_combo.GetCount() - 1);
}

void CDlgAddDev::OnBnClickedOk()
{
    UpdateData(TRUE);
    const struct
    {
        CString* pField;
        LPCTSTR lpszInvalid;
        LPCTSTR lpszUnsaveable;
    } fields[] = {
        {&m_strId, kDeviceIdInvalidText, kDeviceIdUnsaveableText},
        {&m_strApiKey, kApiKeyInvalidText, kApiKeyUnsaveableText},
        {&m_strDeviceId, kPlatformIdInvalidText, kPlatformIdUnsaveableText},
        {&m_strName, kDeviceNameInvalidText, kDeviceNameUnsaveableText},
        {&m_strAddress, kAddressInvalidText, kAddressUnsaveableText},
        {&m_strNumber, kNumberInvalidText, kNumberUnsaveableText},
    };
    // All fields are trimmed before any check, so the checks and the saved values see the same
    // text.
    for (const auto& field : fields)
        field.pField->Trim();
    for (const auto& field : fields) {
        const AccountTextFit fit = DeviceFieldFit(*field.pField);
        // An empty field and one that holds a delimiter get the same message. The first field that
        // fails stops the checks and leaves the dialog open.
        if (field.pField->IsEmpty() || fit == AccountTextFit::HoldsDelimiter) {
            MessageBox(field.lpszInvalid);
            return;
        }
        if (fit == AccountTextFit::OutsideCodePage) {
            MessageBox(field.lpszUnsaveable);
            return;
        }
    }
    // The device needs a user to belong to; refused here, the operator keeps what was typed.
    if (m_nUser < 0 || m_nUser >= m_arrUser.GetSize()) {
        MessageBox(kNoUserChosenText);
        return;
    }
    // Writes the trimmed text back to the controls before the dialog closes.
    UpdateData(FALSE);
    CDialogEx::OnOK();
}

void CDlgAddDev::OnBnClickedCancel()
{
    CDialogEx::OnCancel();
}
