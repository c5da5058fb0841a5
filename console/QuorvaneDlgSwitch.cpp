#include "console/QuorvaneDlg.h"

#include "cloud/SwitchCommand.h"
#include "console/OperatorTexts.h"
#include "platform/ui/MessageBox.h"
#include "registry/Account.h"

void CQuorvaneDlg::OnSwitchOn()
{
    SwitchRelay(TRUE);
}

void CQuorvaneDlg::OnSwitchOff()
{
    SwitchRelay(FALSE);
}

// A failed exchange leaves this handler as a CInternetException, which the framework reports;
// a command that the platform or a proxy on the way refused is reported in the same box.
void CQuorvaneDlg::SwitchRelay(BOOL bOn)
{
    int nUser = -1, nRow = -1;
    if (!GetSelectedDevice(nUser, nRow))
        return;
    const DEVICE device(g_arrDevGroup[nUser].arrDevice[nRow]);
    const CString strRefusal = SendSwitchCommand(device, bOn, SWITCH_COMMAND_TIMEOUTS);
    if (!strRefusal.IsEmpty()) {
        CString strText;
        strText.Format(kCommandRefusedFormat, strRefusal.GetString());
        AfxMessageBox(strText, MB_OK | MB_ICONSTOP);
    }
}
