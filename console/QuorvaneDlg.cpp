/*
 * The console's main window. OnInitDialog builds the list's columns, runs the login, loads the
 * account's file, checks the password, fills the user box and starts the polling worker with this
 * window as its IStatusPollTarget. The worker reaches the window only through GetSelectedUser and
 * SetStateCell, and both run their work on the UI thread. m_nListFill counts the list's fills:
 * ShowDevices raises it on each refill, and a cell write tagged with an older fill is dropped.
 * OnDestroy stops the worker before the controls go away.
 */
#include "console/QuorvaneDlg.h"

#include "cloud/DeviceListLayout.h"
#include "cloud/StatusPollThread.h"
#include "console/AboutDlg.h"
#include "console/DlgInputPwd.h"
#include "console/OperatorTexts.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/WinAppEx.h"
#include "registry/Account.h"
#include "resources/ResourceIds.h"

#include <iterator>

namespace {

struct DeviceListColumn
{
    LPCTSTR lpszHeading;
    int nWidth;
};

// Indexed by the column numbers of DeviceListLayout.h.
constexpr DeviceListColumn kDeviceListColumns[] = {
    {_T("设备ID"), 200}, {_T("编号"), 200}, {_T("名称"), 200}, {_T("地址"), 600}, {_T("在线"), 100}, {_T("开关"), 100},
};
// Fails the build if a column is added to DeviceListLayout.h without a heading and width here.
static_assert(std::size(kDeviceListColumns) == DEVICE_COLUMN_COUNT);

} // namespace

CQuorvaneDlg::CQuorvaneDlg(CWnd* pParent) : CDialogEx(IDD_QUORVANE_DIALOG, pParent)
{
    m_hIcon = AfxGetAppEx()->LoadIcon(IDR_MAINFRAME);
}

CQuorvaneDlg::~CQuorvaneDlg() = default;

void CQuorvaneDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_DEVICE, m_list);
    DDX_Control(pDX, IDC_COMBO_USER, m_combo);
}

BEGIN_MESSAGE_MAP(CQuorvaneDlg, CDialogEx)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_BTN_ADD_DEVICE, &CQuorvaneDlg::OnBnClickedAddDevice)
    ON_NOTIFY(NM_RCLICK, IDC_LIST_DEVICE, &CQuorvaneDlg::OnNMRClickList)
    ON_COMMAND(ID_DELETE_DEVICE, &CQuorvaneDlg::OnDeleteDevice)
    ON_COMMAND(ID_SWITCH_ON, &CQuorvaneDlg::OnSwitchOn)
    ON_COMMAND(ID_SWITCH_OFF, &CQuorvaneDlg::OnSwitchOff)
    ON_BN_CLICKED(IDC_BTN_DELETE_USER, &CQuorvaneDlg::OnBnClickedDeleteUser)
    ON_CBN_SELCHANGE(IDC_COMBO_USER, &CQuorvaneDlg::OnCbnSelchangeUser)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CQuorvaneDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    // Columns are inserted in index order, so each column's position equals its DEVICE_COLUMN_
    // number.
    for (int nCol = 0; nCol < DEVICE_COLUMN_COUNT; ++nCol)
        m_list.InsertColumn(nCol, kDeviceListColumns[nCol].lpszHeading, LVCFMT_LEFT, kDeviceListColumns[nCol].nWidth);

    CDlgInputPwd dlgLogin;
    // Each refusal closes the window through OnCancel before the worker is started.
    if (dlgLogin.DoModal() != IDOK) {
        OnCancel();
        return FALSE;
    }
    g_strAccount = dlgLogin.m_strAccount;
    // g_strAccount is set before the load, and it stays set even when the load fails.
    if (!LoadConfigFile(g_strAccount)) {
        MessageBox(kReadFailedText);
        OnCancel();
        return FALSE;
    }
    // The compare comes after the load because g_strPassword holds the password loaded from the
    // file.
    if (g_strPassword != dlgLogin.m_strPassword) {
        MessageBox(kWrongPasswordText);
        OnCancel();
        return FALSE;
    }

    // Selects the first user. With no users, the box stays unselected and ShowDevices only clears
    // the list.
    RefreshUserCombo(0);
    // g_pMainDlg is set before the worker starts.
    g_pMainDlg = this;
    m_pPollThread.reset(AfxBeginThread(StatusPollThread, static_cast<IStatusPollTarget*>(this)));
    return TRUE;
}

void CQuorvaneDlg::RefreshUserCombo(int nUser)
{
    // Deletes the first entry until the box is empty.
    while (m_combo.GetCount() > 0)
        m_combo.DeleteString(0);
    for (int i = 0; i < g_arrDevGroup.GetSize(); ++i)
        m_combo.AddString(g_arrDevGroup[i].strName);
    m_combo.SetCurSel(nUser);
    ShowDevices(nUser);
}

void CQuorvaneDlg::ShowDevices(int nUser)
{
    m_list.DeleteAllItems();
    // Raised even when the list is left empty. Example: the fill goes from 4 to 5, and a worker
    // write still tagged 4 no longer matches and is ignored.
    ++m_nListFill;
    if (nUser < 0 || nUser >= g_arrDevGroup.GetSize())
        return;
    const CArray<DEVICE, DEVICE>& arrDevice = g_arrDevGroup[nUser].arrDevice;
    for (int i = 0; i < arrDevice.GetSize(); ++i) {
        const DEVICE& device = arrDevice[i];
        // Row i always shows arrDevice[i]; GetSelectedDevice relies on this match.
        m_list.InsertItem(i, device.strId);
        m_list.SetItemText(i, DEVICE_COLUMN_NUMBER, device.strNumber);
        m_list.SetItemText(i, DEVICE_COLUMN_NAME, device.strName);
        m_list.SetItemText(i, DEVICE_COLUMN_ADDRESS, device.strAddress);
        // The state cells read "?" until the worker writes them.
        m_list.SetItemText(i, DEVICE_COLUMN_ONLINE, UNKNOWN_STATE_TEXT);
        m_list.SetItemText(i, DEVICE_COLUMN_RELAY, UNKNOWN_STATE_TEXT);
    }
}

BOOL CQuorvaneDlg::GetSelectedDevice(int& nUser, int& nRow) const
{
    // Gives the first selected row, or -1 when no row is selected.
    nRow = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nRow < 0)
        return FALSE;
    nUser = m_combo.GetCurSel();
    // Both indexes are checked against the in-memory list before they are used to index it.
    return nUser >= 0 && nUser < g_arrDevGroup.GetSize() && nRow < g_arrDevGroup[nUser].arrDevice.GetSize();
}

// The list follows the box, so that a row always stands for a device of the chosen user.
void CQuorvaneDlg::OnCbnSelchangeUser()
{
    ShowDevices(m_combo.GetCurSel());
}

int CQuorvaneDlg::GetSelectedUser(unsigned& nFill)
{
    int nUser = -1;
    // The user and the fill are read in one UI-thread call, so they always belong to the same fill
    // of the list.
    AfxCallOnUiThread([&] {
        nUser = m_combo.GetCurSel();
        nFill = m_nListFill;
    });
    return nUser;
}

void CQuorvaneDlg::SetStateCell(unsigned nFill, int nRow, int nCol, const CString& strText)
{
    AfxCallOnUiThread([&] {
        // The check and the write run on the UI thread, the same thread as ShowDevices, so no
        // refill can come between them.
        if (nFill == m_nListFill)
            m_list.SetItemText(nRow, nCol, strText);
    });
}

void CQuorvaneDlg::OnNMRClickList(NMHDR*, LRESULT* pResult)
{
    POINT point;
    GetCursorPos(&point);
    CMenu menu;
    menu.LoadMenu(IDR_MENU_DEVICE);
    CMenu* pPopup = menu.GetSubMenu(0);
    // The menu opens at the cursor position. With this window as owner, the chosen item reaches
    // the message map as ID_DELETE_DEVICE, ID_SWITCH_ON or ID_SWITCH_OFF.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
    *pResult = 0;
    menu.DestroyMenu();
}

void CQuorvaneDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The system keeps the low four bits of nID for itself, so they are masked off before the
    // compare.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialogEx::OnSysCommand(nID, lParam);
    }
}

void CQuorvaneDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialogEx::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // While the window is minimized, the icon is drawn centred in the client area.
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CQuorvaneDlg::OnQueryDragIcon()
{
    // The window's icon also serves as the cursor while the minimized window is dragged.
    return static_cast<HCURSOR>(m_hIcon);
}

BOOL CQuorvaneDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape are swallowed so that they cannot close the dialog through the default OK
    // and Cancel handling.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CQuorvaneDlg::OnDestroy()
{
    // The worker writes into this window's controls: it must be gone before they are.
    m_pPollThread.reset();
    CDialogEx::OnDestroy();
}
