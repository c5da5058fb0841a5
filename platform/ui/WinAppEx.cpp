/*
 * Reports exceptions that escape message handlers through the application object, in a stop-icon
 * message box, and then deletes the exception.
 */
#include "platform/ui/WinAppEx.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MessageBox.h"

namespace {
const wchar_t* const kCommandFailedText = L"命令失败。";
const wchar_t* const kInternalFailureText = L"出现内部应用程序错误。";
} // namespace

HICON CWinAppEx::LoadIcon(UINT nIDResource) const
{
    return AfxLoadIconResource(nIDResource);
}

LRESULT CWinAppEx::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    TCHAR szText[512];
    CString text;
    // The exception's own text comes first; otherwise a WM_COMMAND with zero lParam gets the
    // command-failed text, and any other message, or none, the internal-error text.
    if (e->GetErrorMessage(szText, sizeof szText / sizeof szText[0]))
        text = szText;
    else if (pMsg && pMsg->message == WM_COMMAND && pMsg->lParam == 0)
        text = kCommandFailedText;
    else
        text = kInternalFailureText;
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    return 0;
}

CWinAppEx* AfxGetAppEx()
{
    return dynamic_cast<CWinAppEx*>(AfxGetApp());
}

void AfxReportException(CException* e, const MSG* pMsg)
{
    if (CWinAppEx* pApp = AfxGetAppEx())
        pApp->ProcessWndProcException(e, pMsg);
    // The exception is deleted whether or not an application object with windows reported it.
    e->Delete();
}
