/*
 * Tests CHttpClient::HttpPost through the same scripted platform and proxy as the GET tests.
 * Unlike GET, the answer comes back as text whatever the status, with each of its lines ending in
 * CR LF, and redirects are not followed. Transport failures throw a CInternetException pointer,
 * which PostError catches, checks for a message and deletes, returning its code.
 */
#include "cloud/ApiConstants.h"
#include "cloud/HttpClient.h"
#include "platform/inet/InternetException.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using fake::Reply;

class HttpPostTest : public ::testing::Test
{
protected:
    // The length comes from strlen, so the body cannot hold a NUL. The default URL is the command
    // URL of device 42.
    CString Post(const char* body, CArray<CString, CString>* headers = nullptr, const CString& url = CommandUrl(L"42"))
    {
        CHttpClient client;
        return client.HttpPost(url, body, static_cast<int>(strlen(body)), headers, SWITCH_COMMAND_TIMEOUTS);
    }
    static CString CommandUrl(LPCTSTR id) { return CString(g_szCommandUrlPrefix) + id; }

    fake::FakePlatform platform;
    fake::ProxyEnvironment proxy{platform.proxyUrl()};
};

// The error code that a POST raised, or 0 when it returned.
DWORD PostError(const std::function<void()>& post)
{
    try {
        post();
    } catch (CInternetException* e) {
        // The code is copied before Delete, since the object is gone after it.
        const DWORD error = e->m_dwError;
        TCHAR text[128];
        EXPECT_TRUE(e->GetErrorMessage(text, 128));
        e->Delete();
        return error;
    }
    return 0;
}

TEST_F(HttpPostTest, sendsHttp11RequestWithFixedHeadersAndExactBody)
{
    platform.setDevice("42", true, 0);
    CArray<CString, CString> headers;
    headers.Add(L"api-key:k1");
    headers.Add(L"accept: text/html");
    Post(SWITCH_ON_BODY, &headers);

    const auto requests = platform.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests.front();
    // HTTP/1.1 here, against HTTP/1.0 for GET.
    EXPECT_EQ(request.requestLine, "POST http://" QUORVANE_API_HOST "/cmds?qos=1&timeout=10&device_id=42 HTTP/1.1");
    EXPECT_EQ(request.headers("Content-Type"),
              std::vector<std::string>{"Content-Type: application/json;charset=UTF-8"});
    // The caller's accept line is not added: the client's own Accept line is already on the
    // request.
    EXPECT_EQ(request.headers("Accept"), std::vector<std::string>{"Accept: */*"});
    EXPECT_EQ(request.headers("api-key"), std::vector<std::string>{"api-key:k1"});
    // "s,-1,90,300" is 11 bytes long.
    EXPECT_EQ(request.headers("Content-Length"), std::vector<std::string>{"Content-Length: 11"});
    EXPECT_TRUE(request.headers("Expect").empty());
    EXPECT_EQ(request.body, "s,-1,90,300");
    EXPECT_EQ(platform.device("42")->relay, 1);

    Post(SWITCH_OFF_BODY, &headers);
    EXPECT_EQ(platform.requests().back().body, "s,0,90,300");
    EXPECT_EQ(platform.device("42")->relay, 0);
}

TEST_F(HttpPostTest, returnsAnswerLinesWhateverTheStatus)
{
    platform.scriptReply(Reply::Json("line one\r\nline two", 500));
    // The last line gets its CR LF even without one in the body.
    EXPECT_EQ(Post(SWITCH_ON_BODY), L"line one\r\nline two\r\n");

    platform.scriptReply(Reply::Json("a\n\rb\n\n"));
    // The lines split at each LF: "a", then "\rb", whose stray CR is dropped, then an empty line
    // that is kept.
    EXPECT_EQ(Post(SWITCH_ON_BODY), L"a\r\nb\r\n\r\n");

    platform.scriptReply(Reply::Json(""));
    EXPECT_EQ(Post(SWITCH_ON_BODY), L"");
}

TEST_F(HttpPostTest, redirectIsNotFollowed)
{
    CArray<CString, CString> headers;
    headers.Add(L"api-key:k1");
    for (const char* location : {"http://" QUORVANE_API_HOST "/elsewhere", "http://other.example/cmds"}) {
        platform.clearRequests();
        platform.scriptReply(Reply::Redirect(location));
        // The redirect's own answer is returned, and nothing goes to the Location.
        EXPECT_EQ(Post(SWITCH_OFF_BODY, &headers), L"moved\r\n");
        ASSERT_EQ(platform.requestCount(), 1u);
        EXPECT_EQ(platform.requests().front().host, QUORVANE_API_HOST);
    }
}

// The answer is kept up to 32767 bytes, however long it runs; the rest is not read, and the
// platform sees the connection closed.
TEST_F(HttpPostTest, answerIsCutAt32767Bytes)
{
    Reply longLine;
    longLine.body = std::string(40000, 'x');
    platform.scriptReply(longLine);
    // The cut happens at 32767 characters, and CR LF is then added.
    EXPECT_EQ(Post(SWITCH_ON_BODY), CString(L'x', 32767) + L"\r\n");

    // 8191 lines "ab" and, cut after its CR, an 8192nd.
    platform.scriptReply(Reply::Endless("ab\r\n"));
    CString lines;
    for (int i = 0; i < 8192; ++i)
        lines += L"ab\r\n";
    // 8191 lines of 4 bytes make 32764; the 3 bytes "ab\r" reach 32767. That cut line still comes
    // back whole, giving 8192 lines.
    EXPECT_EQ(Post(SWITCH_ON_BODY), lines);
    EXPECT_TRUE(platform.waitUntilIdle(10s));
}

TEST_F(HttpPostTest, transportFailuresRaise)
{
    const std::string refused = fake::RefusingUrl() + "/cmds";
    {
        // Within this block the proxy environment is empty, and the request goes to the refusing
        // URL.
        fake::ProxyEnvironment direct("");
        EXPECT_EQ(PostError([&] { Post(SWITCH_ON_BODY, nullptr, FromUtf8(refused)); }), ERROR_INTERNET_CANNOT_CONNECT);
    }
    platform.scriptReply(Reply::Raw("garbage\r\n\r\n"));
    EXPECT_EQ(PostError([&] { Post(SWITCH_ON_BODY); }), ERROR_HTTP_INVALID_SERVER_RESPONSE);

    Reply reset;
    reset.body = std::string(5000, 'x');
    reset.resetAfterBodyBytes = 100;
    platform.scriptReply(reset);
    // Only some nonzero code is required here.
    EXPECT_NE(PostError([&] { Post(SWITCH_ON_BODY); }), 0u);

    EXPECT_EQ(PostError([&] { Post(SWITCH_ON_BODY, nullptr, L"not a url"); }), ERROR_INTERNET_INVALID_URL);
}

} // namespace
