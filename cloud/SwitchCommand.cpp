/*
 * Sends a relay command as a POST to the command URL prefix followed by the device's platform id,
 * with the device's API key in a header. A status outside 2xx is turned into "code reason" text; a
 * 2xx answer gives "".
 */
#include "cloud/SwitchCommand.h"

#include "cloud/AnswerReader.h"
#include "cloud/ApiConstants.h"
#include "cloud/HttpClient.h"
#include "registry/Device.h"

#include <cjson/cJSON.h>
#include <cstring>

CString SendSwitchCommand(const DEVICE& device, BOOL bOn, const EXCHANGE_TIMEOUTS& timeouts)
{
    const char* pszBody = bOn ? SWITCH_ON_BODY : SWITCH_OFF_BODY;
    const CString strUrl = g_szCommandUrlPrefix + device.strDeviceId;
    CArray<CString, CString> headers;
    headers.Add(API_KEY_HEADER + device.strApiKey);
    CHttpClient client;
    ANSWER_STATUS status;
    const CString strAnswer =
        client.HttpPost(strUrl, pszBody, static_cast<int>(strlen(pszBody)), &headers, timeouts, &status);
    // Example: 503 with "Service Unavailable" gives "503 Service Unavailable". With an empty
    // reason phrase, Format leaves "503 " and TrimRight cuts it to "503".
    if (status.dwCode < 200 || status.dwCode > 299) {
        CString strStatus;
        strStatus.Format(L"%u %s", static_cast<unsigned>(status.dwCode), status.strText.GetString());
        return strStatus.TrimRight();
    }

    char answer[COMMAND_ANSWER_BUFFER_SIZE];
    if (AnswerToBuffer(strAnswer, answer, sizeof answer))
        cJSON_Delete(cJSON_Parse(answer));
    return CString();
}
