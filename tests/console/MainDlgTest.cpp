/*
 * Tests the main window after a scripted login as an account with three users: two devices, one
 * device and none. The fixture's login step also records the login dialog's geometry and whether
 * it carries the system-menu button, for the placement tests. Each test queues visits to the main
 * window, its menus and child dialogs in the order they appear, runs the dialog, and checks the
 * values the steps captured. The tests cover writes of state cells across list refills, the list's
 * contents, key handling, the menus, where each dialog is placed, tab order, the dropped list's
 * height, and stopping a worker thread when the window closes.
 */
#include "console/QuorvaneDlg.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Thread.h"
#include "resources/ResourceIds.h"
#include "tests/console/ConsoleFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>

namespace {

class MainDlgTest : public ConsoleTest
{
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // The third user has no devices, so choosing it gives a list with no rows.
        WriteAccount(L"alice", L"pw", {MakeUser(L"用户一", 2), MakeUser(L"用户二", 1), MakeUser(L"空用户", 0)});
        m_script.OnWindow(LoginTitle(), [this](QWidget* w) {
            m_loginGeometry = w->geometry();
            // The button is looked up by its object name; the login dialog is expected to have
            // none.
            m_bLoginHasMenuButton = w->findChild<QToolButton*>(CDialogHost::kSystemMenuButtonName) != nullptr;
            TypeInto(w, IDC_EDIT_ACCOUNT, "alice");
            TypeInto(w, IDC_EDIT_PASSWORD, "pw");
            Click(w, IDOK);
        });
    }

    CModalScript m_script;
    QRect m_loginGeometry;
    // Starts true, so a false seen later can only come from the login step having run and found no
    // button.
    bool m_bLoginHasMenuButton = true;
};

// Returns null when the dialog has no such button.
QToolButton* SystemMenuButton(QWidget* pDialog)
{
    return pDialog->findChild<QToolButton*>(CDialogHost::kSystemMenuButtonName);
}

// A state read for the list as it was before a refill never lands in the refilled rows.
TEST_F(MainDlgTest, aStateMeantForTheListBeforeARefillIsDropped)
{
    CQuorvaneDlg dlg;
    // The window is driven through the same interface the polling worker uses.
    IStatusPollTarget& target = dlg;
    QStringList cells;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        unsigned nBefore = 0, nAfter = 0;
        // GetSelectedUser fills in a value that belongs to the current fill of the list. The Down
        // key then refills the list for the next user, so a write carrying the old value must
        // leave the cell at "?", while one carrying the new value lands: {"?", "离线"}.
        target.GetSelectedUser(nBefore);
        QTest::keyClick(Control<QComboBox>(w, IDC_COMBO_USER), Qt::Key_Down);
        target.SetStateCell(nBefore, 0, 4, L"在线");
        cells << Cell(w, 0, 4);
        target.GetSelectedUser(nAfter);
        target.SetStateCell(nAfter, 0, 4, L"离线");
        cells << Cell(w, 0, 4);
        w->close();
    });
    RunScripted(m_script, dlg);
    EXPECT_EQ(cells, (QStringList{"?", "离线"}));
}

TEST_F(MainDlgTest, showsTheUsersAndTheDevicesOfTheChosenUser)
{
    QStringList users, headers, first, afterChoice;
    int nFirstRows = 0, nSecondRows = 0, nEmptyRows = -1;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        auto* pCombo = Control<QComboBox>(w, IDC_COMBO_USER);
        auto* pList = DeviceList(w);
        for (int i = 0; i < pCombo->count(); ++i)
            users << pCombo->itemText(i);
        // The current index goes last, so the expected "0" shows that the first user is
        // preselected.
        users << QString::number(pCombo->currentIndex());
        for (int i = 0; i < pList->columnCount(); ++i)
            headers << pList->horizontalHeaderItem(i)->text() + ":" + QString::number(pList->columnWidth(i));
        nFirstRows = pList->rowCount();
        // Row 1 carries MakeUser's numbered texts. Both state cells stay "?" because nothing has
        // written them yet.
        first = RowTexts(w, 1);
        QTest::keyClick(pCombo, Qt::Key_Down);
        nSecondRows = pList->rowCount();
        afterChoice = RowTexts(w, 0);
        // The second Down reaches the user with no devices.
        QTest::keyClick(pCombo, Qt::Key_Down);
        nEmptyRows = pList->rowCount();
        w->close();
    });
    CQuorvaneDlg dlg;
    EXPECT_EQ(RunScripted(m_script, dlg), IDCANCEL);
    EXPECT_EQ(users, (QStringList{"用户一", "用户二", "空用户", "0"}));
    EXPECT_EQ(headers, (QStringList{"设备ID:200", "编号:200", "名称:200", "地址:600", "在线:100", "开关:100"}));
    EXPECT_EQ(nFirstRows, 2);
    EXPECT_EQ(first, (QStringList{"用户一-id1", "No1", "用户一-名称1", "地址1", "?", "?"}));
    EXPECT_EQ(nSecondRows, 1);
    EXPECT_EQ(afterChoice, (QStringList{"用户二-id0", "No0", "用户二-名称0", "地址0", "?", "?"}));
    EXPECT_EQ(nEmptyRows, 0);
}

TEST_F(MainDlgTest, enterAndEscapeAreDiscardedEverywhere)
{
    bool bStillOpen = false;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        // Return and Escape go to each control in turn and then to the window itself. The window
        // still being visible shows that none of them closed it, so only close() ends the run.
        for (int nID : {IDC_COMBO_USER, IDC_LIST_DEVICE, IDC_BTN_ADD_DEVICE, IDC_BTN_DELETE_USER}) {
            FindControl(w, nID)->setFocus();
            QTest::keyClick(FindControl(w, nID), Qt::Key_Return);
            QTest::keyClick(FindControl(w, nID), Qt::Key_Escape);
        }
        QTest::keyClick(w, Qt::Key_Escape);
        bStillOpen = w->isVisible();
        w->close();
    });
    EXPECT_EQ(RunScripted(m_script, CQuorvaneDlg()), IDCANCEL);
    EXPECT_TRUE(bStillOpen);
}

TEST_F(MainDlgTest, rightClickInTheListOpensTheDeviceMenu)
{
    QStringList items;
    m_script.OnWindow(MainTitle(), [](QWidget* w) {
        QWidget* pViewport = DeviceList(w)->viewport();
        // The click lands near the bottom edge of the viewport, not on the first row, and the
        // device menu still opens.
        RightClick(pViewport, QPoint(10, pViewport->height() - 5));
    });
    // The OnMenu step meets the popup and closes it without choosing anything, which returns
    // control to the next visit of the main window.
    m_script.OnMenu([&](QMenu* pMenu) {
        for (QAction* pAction : pMenu->actions())
            items << pAction->text();
        pMenu->close();
    });
    m_script.OnWindow(MainTitle(), [](QWidget* w) { w->close(); });
    EXPECT_EQ(RunScripted(m_script, CQuorvaneDlg()), IDCANCEL);
    EXPECT_EQ(items, (QStringList{"导通", "断开", "删除"}));
}

TEST_F(MainDlgTest, aboutBoxOpensFromTheSystemMenu)
{
    QStringList items, aboutTexts;
    QPoint mainCentre, aboutCentre;
    bool bAboutHasMenuButton = true;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        mainCentre = w->geometry().center();
        QTest::mouseClick(SystemMenuButton(w), Qt::LeftButton);
    });
    m_script.OnMenu([&](QMenu* pMenu) {
        for (QAction* pAction : pMenu->actions())
            items << (pAction->isSeparator() ? "-" : pAction->text());
        ChooseMenuItem(pMenu, "关于 Quorvane(&A)...");
    });
    m_script.OnWindow("关于 Quorvane", [&](QWidget* w) {
        for (QLabel* pLabel : w->findChildren<QLabel*>())
            aboutTexts << pLabel->text();
        aboutCentre = w->geometry().center();
        bAboutHasMenuButton = SystemMenuButton(w) != nullptr;
        Click(w, IDOK);
    });
    // Alt+Space opens the same system menu from the keyboard, and its close item ends the dialog
    // with IDCANCEL.
    m_script.OnWindow(MainTitle(), [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier); });
    m_script.OnMenu([](QMenu* pMenu) { ChooseMenuItem(pMenu, "关闭(&C)\tAlt+F4"); });
    EXPECT_EQ(RunScripted(m_script, CQuorvaneDlg()), IDCANCEL);
    EXPECT_EQ(items, (QStringList{"关闭(&C)\tAlt+F4", "-", "关于 Quorvane(&A)..."}));
    EXPECT_TRUE(aboutTexts.contains("Quorvane，1.0 版"));
    EXPECT_EQ(aboutCentre, mainCentre);
    EXPECT_FALSE(bAboutHasMenuButton);
}

// A hidden dialog whose template stands at 0, 0 is centred: the login on the screen's work
// area, as its owner (the main window) is not on the screen yet, the add-device dialog over
// the main window. The main window, visible from the start, stands where its template puts it.
TEST_F(MainDlgTest, dialogsOpenWhereTheFrameworkPutsThem)
{
    QRect mainGeometry, addDeviceGeometry;
    // Starts at (-1, -1), so a main-window step that never ran cannot look like the expected (0,
    // 0).
    QPoint mainTopLeft(-1, -1);
    bool bAddDeviceHasMenuButton = true;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        mainGeometry = w->geometry();
        // The template position is checked on the frame, not on the client geometry.
        mainTopLeft = w->frameGeometry().topLeft();
        Click(w, IDC_BTN_ADD_DEVICE);
    });
    m_script.OnWindow(AddDeviceTitle(), [&](QWidget* w) {
        addDeviceGeometry = w->geometry();
        bAddDeviceHasMenuButton = SystemMenuButton(w) != nullptr;
        Click(w, IDCANCEL);
    });
    m_script.OnWindow(MainTitle(), [](QWidget* w) { w->close(); });
    EXPECT_EQ(RunScripted(m_script, CQuorvaneDlg()), IDCANCEL);
    EXPECT_EQ(m_loginGeometry.center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_EQ(mainTopLeft, QPoint(0, 0));
    EXPECT_EQ(addDeviceGeometry.center(), mainGeometry.center());
    EXPECT_FALSE(m_bLoginHasMenuButton);
    EXPECT_FALSE(bAddDeviceHasMenuButton);
}

// Only the main window's system menu holds more than the window manager offers, so only it
// has a button for it: the window's small icon, large enough to hit, clear of every control.
TEST_F(MainDlgTest, systemMenuButtonShowsTheSmallIconInAFreeCorner)
{
    QToolButton* pButton = nullptr;
    QImage shown, smallIcon;
    QStringList overlapped;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        pButton = SystemMenuButton(w);
        // Returning leaves pButton null, so the ASSERT after the run reports the missing button.
        if (!pButton)
            return;
        const QSize iconSize = pButton->iconSize();
        // Both icons are rendered at the button's icon size, so the two images can be compared
        // pixel for pixel.
        shown = pButton->icon().pixmap(iconSize).toImage();
        smallIcon = w->windowIcon().pixmap(iconSize).toImage();
        // Collects the ID of each listed control and the text of each label that the button
        // overlaps, so a failure names them.
        for (int nID : {IDC_COMBO_USER, IDC_LIST_DEVICE, IDC_BTN_ADD_DEVICE, IDC_BTN_DELETE_USER}) {
            if (FindControl(w, nID)->geometry().intersects(pButton->geometry()))
                overlapped << QString::number(nID);
        }
        for (QLabel* pLabel : w->findChildren<QLabel*>()) {
            if (pLabel->geometry().intersects(pButton->geometry()))
                overlapped << pLabel->text();
        }
        EXPECT_GE(pButton->width(), 20);
        EXPECT_GE(pButton->height(), 20);
        EXPECT_EQ(iconSize, QSize(16, 16));
        w->close();
    });
    RunScripted(m_script, CQuorvaneDlg());
    ASSERT_NE(pButton, nullptr);
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown, smallIcon);
    EXPECT_TRUE(overlapped.isEmpty()) << overlapped.join(",").toStdString();
}

// The device list is one tab stop between the user box and AddDeviceTitle().
TEST_F(MainDlgTest, tabLeavesTheDeviceListForTheNextAndThePreviousControl)
{
    int nAfterTab = 0, nAfterBacktab = 0;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        QWidget* pList = FindControl(w, IDC_LIST_DEVICE);
        pList->setFocus();
        QTest::keyClick(pList, Qt::Key_Tab);
        // ControlID maps the focused widget back to its dialog control ID.
        nAfterTab = CDialogHost::ControlID(QApplication::focusWidget());
        pList->setFocus();
        QTest::keyClick(pList, Qt::Key_Backtab, Qt::ShiftModifier);
        nAfterBacktab = CDialogHost::ControlID(QApplication::focusWidget());
        w->close();
    });
    RunScripted(m_script, CQuorvaneDlg());
    EXPECT_EQ(nAfterTab, IDC_BTN_ADD_DEVICE);
    EXPECT_EQ(nAfterBacktab, IDC_COMBO_USER);
}

// "设备列表" opens on a right click only; the context-menu key on the list opens nothing.
TEST_F(MainDlgTest, menuKeyInTheListOpensNoMenu)
{
    bool bMenuOpened = false;
    // Runs inside the menu's own loop if the key opens one.
    QTimer closer;
    closer.setSingleShot(true);
    // A zero-interval timer fires on the next pass of whatever event loop is running. If the menu
    // key opened a popup with its own loop, the timer fires there, records it and closes it.
    // Otherwise the timer fires later and finds no popup.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* pPopup = QApplication::activePopupWidget()) {
            bMenuOpened = true;
            pPopup->close();
        }
    });
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        auto* pList = DeviceList(w);
        pList->setFocus();
        // A row is selected so the key has an item it could open a menu for.
        pList->selectRow(0);
        closer.start(0);
        PressMenuKey(pList);
    });
    m_script.OnWindow(MainTitle(), [](QWidget* w) { w->close(); });
    RunScripted(m_script, CQuorvaneDlg());
    EXPECT_FALSE(bMenuOpened);
}

// The user box's dropped list is as tall as its template gives it (210 dialog units with the
// box), not Qt's ten rows.
TEST_F(MainDlgTest, droppedUserListIsAsTallAsTheTemplateGivesIt)
{
    int nRows = 0, nRowHeight = 0, nListHeight = 0;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        auto* pCombo = Control<QComboBox>(w, IDC_COMBO_USER);
        pCombo->showPopup();
        nRows = pCombo->maxVisibleItems();
        nRowHeight = pCombo->view()->sizeHintForRow(0);
        // AfxMapDialogRect turns the template's 210 dialog units into pixels with the base units
        // of the dialog's font. Taking away the closed box's height leaves the height of the
        // dropped list.
        nListHeight = AfxMapDialogRect(0, 0, 0, 210, AfxDialogBaseUnits(w->font())).height() - pCombo->height();
        pCombo->hidePopup();
        w->close();
    });
    RunScripted(m_script, CQuorvaneDlg());
    ASSERT_GT(nRowHeight, 0);
    EXPECT_GT(nRows, 10);
    // These two checks hold only for the largest row count that fits. With rows 20 px high and a
    // 300 px list, that count is 15.
    EXPECT_LE(nRows * nRowHeight, nListHeight);
    EXPECT_GT((nRows + 1) * nRowHeight, nListHeight);
}

// A stand-in for the polling worker: it keeps writing through the window and otherwise
// waits in a long Sleep, as the real one waits in its pause or in an exchange.
class CPolledDlg : public CQuorvaneDlg
{
public:
    // Atomic because the worker thread increments it while the test thread reads it.
    std::atomic<int> nWrites{0};
    // Set as the worker's last act, so true after the run means the thread ran to its end.
    std::atomic<bool> bWorkerDone{false};

protected:
    BOOL OnInitDialog() override
    {
        // The worker starts only when the base OnInitDialog reports a successful login.
        const BOOL bLoggedIn = CQuorvaneDlg::OnInitDialog();
        if (bLoggedIn)
            m_pPollThread.reset(AfxBeginThread(&CPolledDlg::Work, this));
        return bLoggedIn;
    }

    // Each round asks for the current fill and writes "在线" into row 0's online cell through the
    // interface. The first three rounds sleep 1 ms. Once nWrites reaches 4, the sleep is 60 s, so
    // the worker sits in that sleep when the window closes.
    static UINT Work(LPVOID pParam)
    {
        auto* pDlg = static_cast<CPolledDlg*>(pParam);
        IStatusPollTarget* pTarget = pDlg;
        while (!AfxIsThreadStopRequested()) {
            unsigned nFill = 0;
            pTarget->GetSelectedUser(nFill);
            pTarget->SetStateCell(nFill, 0, 4, L"在线");
            ++pDlg->nWrites;
            Sleep(pDlg->nWrites > 3 ? 60000 : 1);
        }
        pDlg->bWorkerDone = true;
        return 0;
    }
};

TEST_F(MainDlgTest, closingStopsTheWorkerBeforeTheWindowGoesAway)
{
    QString state;
    QElapsedTimer clock;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        // Waits for a write from the worker thread, which shows that the interface reaches the
        // list from another thread.
        WaitFor([&] { return Cell(w, 0, 4); }, "在线");
        state = Cell(w, 0, 4);
        clock.start();
        w->close();
    });
    CPolledDlg dlg;
    EXPECT_EQ(RunScripted(m_script, dlg), IDCANCEL);
    EXPECT_EQ(state, "在线");
    // The worker has finished by the time RunScripted returns, so the window ended only after its
    // worker was done.
    EXPECT_TRUE(dlg.bWorkerDone);
    // The stop, not the end of the worker's minute-long pause, let the window go.
    EXPECT_LT(clock.elapsed(), 30000);
}

} // namespace
