/*
 * Carries the console's HTTP exchanges over WinINet through MFC's internet classes. HttpGet opens
 * a session of its own with the caller's time-outs and the retry options, sends a GET to the API
 * host and turns the body of a 200 answer into wide text; it catches every CException and answers
 * "" instead. HttpPost opens its own session too, but lets every exception reach its caller,
 * reports the status line and returns the answer as CR LF lines. Both read through ReadAnswer,
 * which caps the kept bytes at ANSWER_BUFFER_SIZE - 1. The client's own session is opened in the
 * constructor and closed in the destructor.
 */
#include "cloud/HttpClient.h"

#include "cloud/ApiConstants.h"
#include "platform/core/CodePage.h"
#include "platform/inet/HttpConnection.h"
#include "platform/inet/HttpFile.h"
#include "platform/inet/InternetException.h"
#include "platform/inet/ParseUrl.h"

#include <algorithm>
#include <memory>

namespace {

constexpr DWORD CLIENT_CONNECT_TIMEOUT_MS = 5000;
constexpr DWORD CONNECT_BACKOFF_MS = 1000;
constexpr DWORD CONNECT_RETRIES = 1;
// 32767 bytes of answer and the terminator.
constexpr UINT ANSWER_BUFFER_SIZE = 32768;

constexpr LPCTSTR GET_ACCEPT_LINE =
    _T("Accept: audio/x-aiff, audio/basic, audio/midi,\t\t\t\t\t\t audio/mpeg, audio/wav, image/jpeg, image/gif, ")
    _T("image/jpg, image/png,\t\t\t\t\t\t image/mng, image/bmp, text/plain, text/html, text/htm\r\n");
constexpr LPCTSTR POST_CONTENT_TYPE_LINE = _T("Content-Type: application/json;charset=UTF-8");
constexpr LPCTSTR POST_ACCEPT_LINE = _T("Accept: */*");
constexpr LPCTSTR POST_VERSION = _T("HTTP/1.1");
constexpr LPCTSTR ANSWER_LINE_END = _T("\r\n");

// The constructor's session and HttpGet's session get these options; HttpPost's session does not.
void SetRetryOptions(CInternetSession& session)
{
    session.SetOption(INTERNET_OPTION_CONNECT_BACKOFF, CONNECT_BACKOFF_MS);
    session.SetOption(INTERNET_OPTION_CONNECT_RETRIES, CONNECT_RETRIES);
}

// Each member of the caller's EXCHANGE_TIMEOUTS sets the WinINet option of the same kind, all in
// milliseconds.
void SetTimeouts(CInternetSession& session, const EXCHANGE_TIMEOUTS& timeouts)
{
    session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, timeouts.dwConnectMs);
    session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, timeouts.dwReceiveMs);
    session.SetOption(INTERNET_OPTION_TOTAL_TIMEOUT, timeouts.dwTotalMs);
}

// A null list adds nothing. Because of HTTP_ADDREQ_FLAG_ADD_IF_NEW, a caller's header does not
// replace one of the same name that is already on the request, such as the fixed Accept line.
void AddHeaderList(CHttpFile& file, const CArray<CString, CString>* pHeaders)
{
    if (!pHeaders)
        return;
    for (INT_PTR i = 0; i < pHeaders->GetSize(); ++i)
        file.AddRequestHeaders(pHeaders->GetAt(i), HTTP_ADDREQ_FLAG_ADD_IF_NEW);
}

// Reads the answer's body into pBuffer, at most ANSWER_BUFFER_SIZE - 1 bytes of it, each read
// followed by a NUL byte. The rest of a longer body is never read. Returns the bytes kept.
UINT ReadAnswer(CHttpFile& file, char* pBuffer)
{
    // Writing the NUL first gives an empty string when the body is empty.
    UINT nTotal = 0;
    pBuffer[0] = '\0';
    // Each read asks only for the room left before the last byte, so the NUL at pBuffer[nTotal]
    // always falls inside the buffer; once 32767 bytes are kept, the read asks for zero bytes.
    while (UINT nRead = file.Read(pBuffer + nTotal, ANSWER_BUFFER_SIZE - 1 - nTotal)) {
        nTotal += nRead;
        pBuffer[nTotal] = '\0';
    }
    return nTotal;
}

// The kept bytes as lines, each followed by CR LF: CR bytes are dropped, LF ends a line, and a
// last piece without LF is a line too.
CString AnswerLines(const char* pBytes, UINT nCount)
{
    // An empty answer gives "" and not a lone CR LF.
    if (nCount == 0)
        return CString();
    // The first call only measures the wide length and the second fills the string. The bytes are
    // taken in the ANSI code page.
    const int nLength = MultiByteToWideChar(CP_ACP, 0, pBytes, static_cast<int>(nCount), nullptr, 0);
    std::wstring text(static_cast<size_t>(nLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, pBytes, static_cast<int>(nCount), text.data(), nLength);
    CString strResult;
    bool bLineOpen = false;
    // Example: "a\r\nb" gives "a" CR LF "b" CR LF. The CR is dropped, the LF closes the line "a",
    // and the open line "b" is closed after the loop. A lone "\r" counts as an open line and gives
    // one empty line.
    for (const wchar_t ch : text) {
        if (ch == L'\n') {
            strResult += ANSWER_LINE_END;
            bLineOpen = false;
            continue;
        }
        if (ch != L'\r')
            strResult += ch;
        bLineOpen = true;
    }
    if (bLineOpen)
        strResult += ANSWER_LINE_END;
    return strResult;
}

} // namespace

CHttpClient::CHttpClient() : m_pSession(new CInternetSession())
{
    m_pSession->SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, CLIENT_CONNECT_TIMEOUT_MS);
    SetRetryOptions(*m_pSession);
}

// The session is closed before it is deleted.
CHttpClient::~CHttpClient()
{
    m_pSession->Close();
    delete m_pSession;
}

CString CHttpClient::HttpGet(LPCTSTR pszPath, CArray<CString, CString>* pHeaders, const EXCHANGE_TIMEOUTS& timeouts)
{
    // The buffer is declared outside the try block because the conversion after the block reads
    // it.
    char buffer[ANSWER_BUFFER_SIZE];
    try {
        CInternetSession session;
        SetTimeouts(session, timeouts);
        SetRetryOptions(session);
        // Every GET starts with a fresh URL-cache session.
        session.SetOption(INTERNET_OPTION_RESET_URLCACHE_SESSION, 1);
        std::unique_ptr<CHttpConnection> pConnection(session.GetHttpConnection(g_szApiHost, API_PORT));
        std::unique_ptr<CHttpFile> pFile(
            pConnection->OpenRequest(HTTP_VERB_GET, pszPath, nullptr, INTERNET_FLAG_EXISTING_CONNECT));
        pFile->AddRequestHeaders(GET_ACCEPT_LINE, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
        AddHeaderList(*pFile, pHeaders);
        pFile->SendRequest();
        DWORD dwStatus = 0;
        // If the status cannot be queried, or is anything but 200, the body is left unread and the
        // answer is "".
        if (!pFile->QueryInfoStatusCode(dwStatus) || dwStatus != HTTP_STATUS_OK)
            return CString();
        ReadAnswer(*pFile, buffer);
    } catch (CException* e) {
        e->Delete();
        return CString();
    }

    // With -1 as the length, the count includes the terminator. Example: the body "ok" gives
    // nLength 3, and the resize keeps 2 characters. A failed conversion gives 0, and std::max
    // keeps the string at size 1 so that the resize leaves it empty.
    const int nLength = MultiByteToWideChar(CP_ACP, 0, buffer, -1, nullptr, 0);
    std::wstring text(static_cast<size_t>(std::max(nLength, 1)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, buffer, -1, text.data(), nLength);
    text.resize(static_cast<size_t>(std::max(nLength, 1)) - 1);
    return CString(std::move(text));
}

CString CHttpClient::HttpPost(const CString& strUrl, const char* pBody, int nLength, CArray<CString, CString>* pHeaders,
                              const EXCHANGE_TIMEOUTS& timeouts, ANSWER_STATUS* pStatus)
{
    // There is no try block here: a failure in connecting, sending or reading raises to the
    // caller.
    CInternetSession session;
    SetTimeouts(session, timeouts);
    DWORD dwServiceType = 0;
    CString strServer, strObject;
    INTERNET_PORT nPort = 0;
    AfxParseURL(strUrl, dwServiceType, strServer, strObject, nPort);
    std::unique_ptr<CHttpConnection> pConnection(session.GetHttpConnection(strServer, nPort));
    // INTERNET_FLAG_NO_AUTO_REDIRECT makes a 3xx answer come back as it stands, with its own
    // status.
    std::unique_ptr<CHttpFile> pFile(pConnection->OpenRequest(
        HTTP_VERB_POST, strObject, POST_VERSION, INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT));
    pFile->AddRequestHeaders(POST_CONTENT_TYPE_LINE, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    pFile->AddRequestHeaders(POST_ACCEPT_LINE, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    AddHeaderList(*pFile, pHeaders);
    // A negative nLength sends an empty body.
    pFile->SendRequest(pBody, static_cast<DWORD>(std::max(nLength, 0)));
    ANSWER_STATUS status;
    pFile->QueryInfoStatusCode(status.dwCode);
    pFile->QueryInfo(HTTP_QUERY_STATUS_TEXT, status.strText);
    // The status is handed over before the body is read, so the caller has it even when the read
    // raises.
    if (pStatus)
        *pStatus = status;
    char buffer[ANSWER_BUFFER_SIZE];
    const UINT nKept = ReadAnswer(*pFile, buffer);
    // Closing the request drops the connection with whatever the platform still sends.
    pFile->Close();
    return AnswerLines(buffer, nKept);
}
