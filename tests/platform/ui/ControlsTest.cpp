/*
 * Tests the Qt-backed list, combo box and edit controls and the dialog-unit mapping on a real test
 * dialog. WithControls runs each check inside the dialog's initialisation callback and then ends
 * the dialog, so no user input or visible window is needed. The checks go both through the
 * MFC-style calls and straight to the Qt widget that GetWidget returns.
 */
#include "TestDialog.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/UiApplication.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs fn on the dialog's real controls during its initialisation, without showing it.
void WithControls(const std::function<void(CTestDlg&)>& fn)
{
    CTestDlg dlg;
    dlg.onInit = [&](CTestDlg& d) {
        fn(d);
        // Ending the dialog inside its initialisation makes DoModal return IDOK at once.
        d.EndDialog(IDOK);
        return FALSE;
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
}

TEST(ListCtrlTest, rowsAndCells)
{
    WithControls([](CTestDlg& d) {
        CListCtrl& list = d.m_list;
        EXPECT_EQ(list.InsertColumn(0, L"甲", LVCFMT_LEFT, 50), 0);
        EXPECT_EQ(list.InsertColumn(1, L"乙", LVCFMT_LEFT, 60), 1);
        EXPECT_EQ(list.InsertItem(0, L"r0"), 0);
        // Index 5 is past the single existing row, so the item is appended and gets index 1.
        EXPECT_EQ(list.InsertItem(5, L"r1"), 1);
        EXPECT_TRUE(list.SetItemText(1, 1, L"x"));
        // Row 2 and column 2 do not exist, so both writes fail instead of growing the table.
        EXPECT_FALSE(list.SetItemText(2, 0, L"none"));
        EXPECT_FALSE(list.SetItemText(0, 2, L"none"));
        const auto* pTable = static_cast<QTableWidget*>(list.GetWidget());
        EXPECT_EQ(pTable->item(1, 0)->text(), QString("r1"));
        EXPECT_EQ(pTable->item(1, 1)->text(), QString("x"));
        // A cell that was never set reads as empty text.
        EXPECT_EQ(pTable->item(0, 1)->text(), QString());
        EXPECT_EQ(pTable->rowCount(), 2);
        EXPECT_TRUE(list.DeleteAllItems());
        EXPECT_EQ(pTable->rowCount(), 0);
    });
}

TEST(ListCtrlTest, severalRowsSelectableAndFoundInOrder)
{
    WithControls([](CTestDlg& d) {
        CListCtrl& list = d.m_list;
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        list.InsertColumn(0, L"c");
        for (int i = 0; i < 4; ++i)
            list.InsertItem(i, L"r");
        // Nothing is selected after insertion, so the search from -1 finds no row.
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
        auto* pTable = static_cast<QTableWidget*>(list.GetWidget());
        // LVS_EX_GRIDLINES shows up as the table's grid.
        EXPECT_TRUE(pTable->showGrid());
        pTable->selectionModel()->select(pTable->model()->index(1, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        pTable->selectionModel()->select(pTable->model()->index(3, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Rows 1 and 3 are selected through Qt; GetNextItem returns the first selected row after
        // its start, in ascending order, then -1.
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
        EXPECT_EQ(list.GetNextItem(1, LVNI_SELECTED), 3);
        EXPECT_EQ(list.GetNextItem(3, LVNI_SELECTED), -1);
    });
}

TEST(ComboBoxTest, addingSelectsNothingAndBadIndexClearsTheSelection)
{
    WithControls([](CTestDlg& d) {
        CComboBox& combo = d.m_combo;
        EXPECT_EQ(combo.AddString(L"a"), 0);
        EXPECT_EQ(combo.AddString(L"b"), 1);
        // AddString leaves the selection empty.
        EXPECT_EQ(combo.GetCurSel(), -1);
        EXPECT_EQ(combo.SetCurSel(1), 1);
        // Index 2 is out of range with two items: the call returns CB_ERR and also clears the
        // current selection.
        EXPECT_EQ(combo.SetCurSel(2), CB_ERR);
        EXPECT_EQ(combo.GetCurSel(), -1);
        combo.SetCurSel(0);
        // DeleteString returns the count left; removing the selected item leaves nothing selected.
        EXPECT_EQ(combo.DeleteString(0), 1);
        EXPECT_EQ(combo.GetCurSel(), -1);
        EXPECT_EQ(combo.DeleteString(5), CB_ERR);
        // The remaining item moves up to index 0.
        EXPECT_EQ(static_cast<QComboBox*>(combo.GetWidget())->itemText(0), QString("b"));
    });
}

CString TextOf(const CWnd* pEdit)
{
    CString text;
    pEdit->GetWindowText(text);
    return text;
}

// What is put in stops at its first CR or LF; the text around it stays.
TEST(SingleLineEditTest, setPastedOrDroppedTextStopsAtItsFirstLineBreak)
{
    WithControls([](CTestDlg& d) {
        CWnd* pEdit = d.GetDlgItem(IDC_TEST_EDIT);
        auto* pLine = qobject_cast<QLineEdit*>(pEdit->GetWidget());
        ASSERT_NE(pLine, nullptr);
        // "\rb" keeps nothing because the break is its first character.
        for (const auto& [set, kept] : {std::pair{L"7\n8", L"7"}, {L"a\r\nb", L"a"}, {L"\rb", L""}, {L"ab", L"ab"}}) {
            pEdit->SetWindowText(set);
            EXPECT_EQ(TextOf(pEdit), CString(kept));
        }

        QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny\nz"));
        pLine->setCursorPosition(1);
        QTest::keyClick(pLine, Qt::Key_V, Qt::ControlModifier);
        // Pasting at position 1 of "ab" inserts only "x", the text before the clipboard's first
        // CR, and leaves the cursor right after it.
        EXPECT_EQ(TextOf(pEdit), CString(L"axb"));
        EXPECT_EQ(pLine->cursorPosition(), 2);
        pLine->selectAll();
        pLine->paste();
        // A paste over the whole selection replaces it with that same first line.
        EXPECT_EQ(TextOf(pEdit), CString(L"x"));

        QMimeData dropped;
        dropped.setText(QStringLiteral("编号\n8"));
        // The drop point is near the right edge, so the dropped text's first line lands after the
        // existing "x".
        const QPointF end(pLine->width() - 2, pLine->height() / 2.0);
        QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pLine, &enter);
        QDropEvent drop(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pLine, &drop);
        EXPECT_EQ(TextOf(pEdit), CString(L"x编号"));

        CWnd* pPassword = d.GetDlgItem(IDC_TEST_PASSWORD);
        // The password field cuts its text at the CR in the same way.
        pPassword->SetWindowText(L"pw\rx");
        EXPECT_EQ(TextOf(pPassword), CString(L"pw"));
    });
}

TEST(DialogUnitsTest, convertedWithTheFontsBaseUnits)
{
    // x and width scale by base width / 4, y and height by base height / 8, rounded to nearest:
    // 309 * 6 / 4 = 463.5 gives 464, and 176 * 13 / 8 = 286.
    EXPECT_EQ(AfxMapDialogRect(4, 8, 309, 176, QSize(6, 13)), QRect(6, 13, 464, 286));
    // Halves round up: 1 * 6 / 4 = 1.5 gives 2, and 3 * 6 / 4 = 4.5 gives 5.
    EXPECT_EQ(AfxMapDialogRect(1, 1, 3, 3, QSize(6, 13)), QRect(2, 2, 5, 5));
}

TEST(DialogUnitsTest, windowsFontsMapToOneWithChineseGlyphs)
{
    AfxEnsureUiApplication();
    for (UINT nID : {IDD_TEST, IDD_TEST_NO_SYSMENU}) {
        const AFX_DLGTEMPLATE* pTemplate = AfxFindDialogTemplate(nID);
        const QFont font = AfxDialogFont(*pTemplate);
        EXPECT_EQ(QFontInfo(font).family(), "WenQuanYi Micro Hei");
        // The chosen font must actually hold a Chinese character, not just carry the expected
        // name.
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x8BBE)));
    }
    WithControls([](CTestDlg& d) {
        const QSize base = AfxDialogBaseUnits(d.GetWidget()->font());
        // The dialog's 230 x 100 units are converted with base units taken from its own font.
        EXPECT_EQ(d.GetWidget()->size(), AfxMapDialogRect(0, 0, 230, 100, base).size());
    });
}

} // namespace
