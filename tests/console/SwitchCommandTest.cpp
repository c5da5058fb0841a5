/*
 * Tests the main window's switch commands from the device menu: which device a command is posted
 * for, what body it carries, and how failures show. Each test queues window, menu and message-box
 * handlers on m_script in the order of the user's actions, runs the main window, then checks the
 * requests recorded through Posts and m_platform. It also checks the boxes the script saw.
 */
#include "console/QuorvaneDlg.h"
#include "registry/Account.h"
#include "registry/UserListLock.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/support/FakeDeviceAnswers.h"

#include <QComboBox>
#include <QMenu>
#include <QMessageBox>

namespace {

using SwitchCommandTest = AliceConsoleTest;

// Waits long enough for a posted menu command to have run on the UI thread.
void LetCommandRun()
{
    // A fixed wait rather than a condition, because where the point is that no request appears
    // there is nothing to poll for.
    QTest::qWait(100);
}

TEST_F(SwitchCommandTest, eachCommandPostsItsBodyForTheSelectedDevice)
{
    // Two rounds, one per menu item, each opening the menu on row 1 and choosing the item.
    for (const char* item : {"导通", "断开"}) {
        m_script.OnWindow(MainTitle(), [this](QWidget* w) {
            SelectRows(w, {1});
            OpenDeviceMenu(w);
        });
        m_script.OnMenu([item](QMenu* pMenu) { ChooseMenuItem(pMenu, item); });
    }
    // Keeps the window open until both posts have arrived, so the run does not end before the
    // commands were sent.
    m_script.OnWindow(MainTitle(), [this](QWidget*) { WaitFor([&] { return Posts().size(); }, 2u); });
    RunMainWindow();
    EXPECT_TRUE(m_script.Boxes().isEmpty());

    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    // The bodies differ only in the second field: -1 for 导通 and 0 for 断开, in the order the items
    // were chosen.
    const std::string bodies[] = {"s,-1,90,300", "s,0,90,300"};
    for (size_t i = 0; i < 2; ++i) {
        // Row 1 is dev1 in the fixture's account, and both commands go to the same path with the
        // same key header.
        EXPECT_EQ(posts[i].path, "/cmds?qos=1&timeout=10&device_id=dev1");
        EXPECT_EQ(posts[i].headers("api-key"), std::vector<std::string>{"api-key:key1"});
        EXPECT_EQ(posts[i].body, bodies[i]);
    }
}

TEST_F(SwitchCommandTest, threeRowsSelected_switchOnlyTheFirst)
{
    m_script.OnWindow(MainTitle(), [this](QWidget* w) {
        // Selected out of order, the command still goes only to dev0, the device of row 0.
        SelectRows(w, {2, 0, 1});
        OpenDeviceMenu(w);
    });
    m_script.OnMenu([](QMenu* pMenu) { ChooseMenuItem(pMenu, "导通"); });
    m_script.OnWindow(MainTitle(), [this](QWidget* w) {
        LetCommandRun();
        // The command leaves all three rows selected.
        EXPECT_EQ(DeviceList(w)->selectionModel()->selectedRows().size(), 3);
    });
    RunMainWindow();
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "/cmds?qos=1&timeout=10&device_id=dev0");
}

TEST_F(SwitchCommandTest, nothingIsSentWithoutARowOrForARowOrUserThatIsGone)
{
    // Each call queues one round: let any earlier command run, change the window or the user list,
    // then choose 导通.
    auto command = [this](const std::function<void(QWidget*)>& prepare) {
        m_script.OnWindow(MainTitle(), [this, prepare](QWidget* w) {
            LetCommandRun();
            prepare(w);
            OpenDeviceMenu(w);
        });
        m_script.OnMenu([](QMenu* pMenu) { ChooseMenuItem(pMenu, "导通"); });
    };
    // No row is selected.
    command([](QWidget* w) { DeviceList(w)->clearSelection(); });
    // The user list lost devices 1 and 2 while the list still shows them.
    command([](QWidget* w) {
        SelectRows(w, {2});
        CUserListLock lock;
        // Removes two devices starting at index 1 under the lock, so selected row 2 has no device
        // behind it any more.
        g_arrDevGroup[0].arrDevice.RemoveAt(1, 2);
    });
    command([](QWidget* w) {
        SelectRows(w, {0});
        // No user is chosen in the combo box.
        Control<QComboBox>(w, IDC_COMBO_USER)->setCurrentIndex(-1);
    });
    command([](QWidget* w) {
        Control<QComboBox>(w, IDC_COMBO_USER)->setCurrentIndex(0);
        SelectRows(w, {0});
        CUserListLock lock;
        // A user is chosen and a row selected, then every user is removed from the list.
        g_arrDevGroup.RemoveAll();
    });
    m_script.OnWindow(MainTitle(), [](QWidget*) { LetCommandRun(); });
    RunMainWindow();
    // None of the four rounds may post a command or show a box.
    EXPECT_TRUE(Posts().empty());
    EXPECT_TRUE(m_script.Boxes().isEmpty());
}

// The relay column shows the platform's state, never the command's intent: the change
// arrives only with a status query made after the command.
TEST_F(SwitchCommandTest, commandChangesNothingOnScreenUntilTheNextStatusRead)
{
    // One change of the relay cell (row 0, column 5), with the number of platform requests made by
    // the time it happened.
    struct Change
    {
        QString text;
        size_t nRequestsSoFar;
    };
    std::vector<Change> relayChanges;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        // Starts from 断 so that a later 通 can only follow the command.
        WaitFor([&] { return Cell(w, 0, 5); }, "断");
        // Connected after the first state is shown, so only later changes are recorded.
        QObject::connect(DeviceList(w), &QTableWidget::itemChanged, [&](QTableWidgetItem* pItem) {
            if (pItem->row() == 0 && pItem->column() == 5)
                relayChanges.push_back({pItem->text(), m_platform.requestCount()});
        });
        SelectRows(w, {0});
        OpenDeviceMenu(w);
    });
    m_script.OnMenu([](QMenu* pMenu) { ChooseMenuItem(pMenu, "导通"); });
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        WaitFor([&] { return Cell(w, 0, 5); }, "通");
        EXPECT_EQ(Cell(w, 0, 4), "在线");
    });
    RunMainWindow();

    const auto requests = m_platform.requests();
    const auto post = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.method == "POST"; });
    ASSERT_NE(post, requests.end());
    ASSERT_FALSE(relayChanges.empty());
    EXPECT_EQ(relayChanges.front().text, "通");
    // The request count at the first change marks where in the request log it came; a status read
    // must lie between the POST and that point.
    const auto changedAt = requests.begin() + static_cast<std::ptrdiff_t>(relayChanges.front().nRequestsSoFar);
    const auto statusRead =
        std::find_if(post, changedAt, [](const auto& r) { return r.path == "/devices/dev0/datastreams/status"; });
    EXPECT_NE(statusRead, changedAt) << "the cell changed before the worker read the new state";
}

TEST_F(SwitchCommandTest, unreachablePlatformShowsOneErrorBoxPerCommandAndTheConsoleGoesOn)
{
    // Points the console at a URL that refuses connections, so every request fails.
    m_proxy.emplace(fake::RefusingUrl());
    // Read before the run to check afterwards that the failed commands leave the account file as
    // it was.
    const std::string accountFile = ReadFile("alice.cfg");
    QList<QMessageBox::Icon> icons;
    for (int nRow : {0, 1}) {
        m_script.OnWindow(MainTitle(), [this, nRow](QWidget* w) {
            SelectRows(w, {nRow});
            OpenDeviceMenu(w);
        });
        m_script.OnMenu([](QMenu* pMenu) { ChooseMenuItem(pMenu, "断开"); });
        m_script.OnMessageBox([&](QMessageBox* pBox) {
            icons << pBox->icon();
            pBox->accept();
        });
    }
    QStringList cells;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) { cells = ShownStates(w); });
    RunMainWindow();
    EXPECT_EQ(m_script.Boxes(), (QStringList{"quorvane|无法与服务器建立连接。", "quorvane|无法与服务器建立连接。"}));
    EXPECT_EQ(icons, (QList<QMessageBox::Icon>{QMessageBox::Critical, QMessageBox::Critical}));
    EXPECT_EQ(cells, (QStringList{"??", "??", "??"}));
    EXPECT_EQ(ReadFile("alice.cfg"), accountFile);
    // Both users are still in the list after the failures.
    EXPECT_EQ(g_arrDevGroup.GetSize(), 2);
}

// However the exchange fails (an unreachable platform, a time-out, an answer it cannot read),
// or whoever answers refuses the command, the command ends in the error box, and the list
// shows the states it showed before.
TEST_F(SwitchCommandTest, failedCommandEndsInTheErrorBoxAndTheListKeepsItsStates)
{
    // Bytes that are no HTTP response, for the case of an answer that cannot be read.
    fake::Reply garbage = fake::Reply::Raw("garbage\r\n\r\n");
    // A 503 answer with an HTML body; the error box quotes its status and reason.
    fake::Reply refused = fake::Reply::Json("<html><body>The requested URL could not be retrieved</body></html>", 503);
    refused.reason = "Service Unavailable";
    const QStringList shown{"在线断", "在线通", "离线?"};
    QStringList before, after;
    QList<QMessageBox::Icon> icons;
    m_script.OnWindow(MainTitle(), [&](QWidget* w) {
        WaitFor([&] { return ShownStates(w); }, shown);
        before = ShownStates(w);
    });
    for (fake::Reply reply : {garbage, refused}) {
        // The reply is copied into the handler and limited to POST, so the status reads keep their
        // usual answers and only the command gets this one.
        m_script.OnWindow(MainTitle(), [&, reply](QWidget* w) mutable {
            reply.forMethod = "POST";
            m_platform.scriptReply(reply);
            SelectRows(w, {0});
            OpenDeviceMenu(w);
        });
        m_script.OnMenu([](QMenu* pMenu) { ChooseMenuItem(pMenu, "导通"); });
        m_script.OnMessageBox([&](QMessageBox* pBox) {
            icons << pBox->icon();
            pBox->accept();
        });
    }
    m_script.OnWindow(MainTitle(), [&](QWidget* w) { after = ShownStates(w); });
    RunMainWindow();
    EXPECT_EQ(m_script.Boxes(),
              (QStringList{"quorvane|服务器返回了无效或无法识别的响应。",
                           "quorvane|命令失败, 服务器答复: 503 Service Unavailable"}));
    EXPECT_EQ(icons, (QList<QMessageBox::Icon>{QMessageBox::Critical, QMessageBox::Critical}));
    EXPECT_EQ(before, shown);
    EXPECT_EQ(after, shown);
    // Both commands were posted even though both failed.
    EXPECT_EQ(Posts().size(), 2u);
}

} // namespace
