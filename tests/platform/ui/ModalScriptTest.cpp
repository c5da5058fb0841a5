#include "tests/support/ModalScript.h"
#include "TestDialog.h"
#include "tests/support/RunScripted.h"

#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A step that lets events through while it waits is still running: the next step does not
// play inside it.
TEST(ModalScriptTest, nextStepWaitsUntilTheRunningActionHasReturned)
{
    CModalScript script;
    bool bFirstRunning = false;
    bool bSecondSawFirstRunning = true;
    script.OnWindow("测试对话框", [&](QWidget*) {
        bFirstRunning = true;
        QTest::qWait(50);
        bFirstRunning = false;
    });
    script.OnWindow("测试对话框", [&](QWidget* w) {
        bSecondSawFirstRunning = bFirstRunning;
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(RunScripted(script, CTestDlg()), IDCANCEL);
    EXPECT_FALSE(bSecondSawFirstRunning);
}

// A wait that fails ends its step and the dialog at once, and fails the test at its own line.
TEST(ModalScriptTest, failedWaitEndsTheStepAndTheDialogAndFailsAtItsLine)
{
    CModalScript script;
    const int nWaitLine = __LINE__ + 2;
    script.OnWindow("测试对话框", [](QWidget*) {
        WaitFor([] { return 1; }, 2, std::chrono::milliseconds(1));
        ADD_FAILURE() << "the step went on";
    });
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(&failures);
        EXPECT_EQ(RunScripted(script, CTestDlg()), -1);
    }
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures.GetTestPartResult(0).line_number(), nWaitLine);
    EXPECT_TRUE(std::string(failures.GetTestPartResult(1).message()).ends_with("step 1 failed (waited in vain)"));
}

} // namespace
