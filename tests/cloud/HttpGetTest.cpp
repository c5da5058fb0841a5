/*
 * Tests CHttpClient::HttpGet against a scripted platform that every request reaches through a
 * proxy. Each test scripts one or more replies, calls Get, then checks the returned text and the
 * requests the platform recorded. A non-empty text comes only from a 200 reply that arrives whole;
 * other statuses, broken or refused exchanges and refused redirects all give empty text, never an
 * exception. The tests also cover the exact request line and headers, the cut of the body at 32767
 * bytes, the first NUL, code-page decoding, and which redirects are followed with the device's
 * key.
 */
#include "cloud/HttpClient.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace std::chrono_literals;
using fake::Reply;

// The Accept line exactly as the client sends it, tabs and blanks included. The first test pins
// its length plus CR LF at 182 bytes, so any change to this text has to change that count too.
const std::string kAcceptLine =
    "Accept: audio/x-aiff, audio/basic, audio/midi,\t\t\t\t\t\t audio/mpeg, audio/wav, image/jpeg, image/gif, "
    "image/jpg, image/png,\t\t\t\t\t\t image/mng, image/bmp, text/plain, text/html, text/htm";

class HttpGetTest : public ::testing::Test
{
protected:
    // A new client for every call, always with STATUS_QUERY_TIMEOUTS; headers may be null.
    CString Get(LPCTSTR path, CArray<CString, CString>* headers = nullptr)
    {
        CHttpClient client;
        return client.HttpGet(path, headers, STATUS_QUERY_TIMEOUTS);
    }
    // Fails the test unless exactly one request was recorded. With none it still returns an empty
    // RecordedRequest, so the checks that follow compare empty fields instead of reading an empty
    // vector.
    fake::RecordedRequest OnlyRequest() const
    {
        const auto requests = platform.requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? fake::RecordedRequest() : requests.front();
    }

    // Declared before proxy, because members are built in declaration order and proxy is built
    // from platform.proxyUrl().
    fake::FakePlatform platform;
    fake::ProxyEnvironment proxy{platform.proxyUrl()};
};

TEST_F(HttpGetTest, sendsHttp10RequestWithStoredAcceptLineThenCallersLines)
{
    platform.scriptReply(Reply::Json("{\"errno\":0}"));
    CArray<CString, CString> headers;
    headers.Add(L"api-key:k1");
    EXPECT_EQ(Get(L"devices/42", &headers), L"{\"errno\":0}");

    const auto request = OnlyRequest();
    // The request line holds the absolute URL, as a request through a proxy does, and the version
    // is HTTP/1.0.
    EXPECT_EQ(request.requestLine, "GET http://" QUORVANE_API_HOST "/devices/42 HTTP/1.0");
    ASSERT_EQ(kAcceptLine.size() + 2, 182u);
    ASSERT_EQ(request.headers("Accept").size(), 1u);
    EXPECT_EQ(request.headers("Accept").front(), kAcceptLine);
    EXPECT_EQ(request.headers("api-key"), std::vector<std::string>{"api-key:k1"});
    EXPECT_EQ(request.headers("User-Agent"), std::vector<std::string>{"User-Agent: cloud_client_tests"});
    EXPECT_TRUE(request.headers("Expect").empty());
    // The caller's line comes straight after the stored Accept line.
    const auto accept = std::find(request.headerLines.begin(), request.headerLines.end(), kAcceptLine);
    EXPECT_EQ(accept + 1, std::find(request.headerLines.begin(), request.headerLines.end(), "api-key:k1"));
    EXPECT_TRUE(request.body.empty());
}

// A caller's header is added only when no header of that name, in any case, is on the request yet.
// ACCEPT is dropped because Accept is already there. Api-Key:second is dropped after
// api-key:first, and the CR LF at the end of api-key:first is not sent.
TEST_F(HttpGetTest, addsOnlyHeadersNotYetOnTheRequest)
{
    platform.scriptReply(Reply::Json("{}"));
    CArray<CString, CString> headers;
    headers.Add(L"ACCEPT: text/json");
    headers.Add(L"api-key:first\r\n");
    headers.Add(L"Api-Key:second");
    Get(L"devices/1", &headers);

    const auto request = OnlyRequest();
    EXPECT_EQ(request.headers("Accept"), std::vector<std::string>{kAcceptLine});
    EXPECT_EQ(request.headers("api-key"), std::vector<std::string>{"api-key:first"});
}

// The stand-in platform, like the real one, reads the key as a proxy passes it on: with a
// blank after the colon.
TEST_F(HttpGetTest, keyIsTakenWithoutTheBlanksAroundIt)
{
    platform.setDevice("9", true, 1, "secret");
    CArray<CString, CString> headers;
    headers.Add(L"api-key: secret");
    // The answer starts with errno 0 even though the key is given with a blank after the colon.
    EXPECT_EQ(Get(L"devices/9", &headers).Left(10), L"{\"errno\":0");
}

TEST_F(HttpGetTest, nullHeaderListSendsOnlyTheAcceptLine)
{
    platform.scriptReply(Reply::Json("{}"));
    Get(L"devices/1");
    const auto request = OnlyRequest();
    EXPECT_EQ(request.headers("Accept").size(), 1u);
    EXPECT_TRUE(request.headers("api-key").empty());
}

TEST_F(HttpGetTest, everyStatusButOkYieldsEmptyText)
{
    // Any status other than 200 gives empty text, 2xx ones included. An empty 200 body also gives
    // empty text.
    for (int status : {204, 404, 500, 201}) {
        platform.scriptReply(Reply::Json("{\"errno\":0}", status));
        EXPECT_EQ(Get(L"devices/1"), L"") << status;
    }
    platform.scriptReply(Reply::Json(""));
    EXPECT_EQ(Get(L"devices/1"), L"");
}

// The rest of a longer body is not read: an endless one ends the exchange all the same, and
// the platform sees the connection closed.
TEST_F(HttpGetTest, longBodyIsCutAt32767Bytes)
{
    Reply plain, chunked, endless = Reply::Endless("abcdefghij");
    plain.body = chunked.body = std::string(40000, 'a');
    // Index 32766 is the last byte kept, so the 'z' there shows the cut falls right after it. For
    // the endless body of "abcdefghij" repeated, 32766 mod 10 = 6 gives 'g'.
    plain.body[32766] = chunked.body[32766] = 'z';
    chunked.chunked = true;
    for (const Reply& reply : {plain, chunked, endless}) {
        platform.scriptReply(reply);
        const CString text = Get(L"devices/1");
        ASSERT_EQ(text.GetLength(), 32767);
        EXPECT_EQ(text[32766], reply.endless ? L'g' : L'z');
        // The platform's side has to come to rest after the client stops reading.
        EXPECT_TRUE(platform.waitUntilIdle(10s));
    }
}

TEST_F(HttpGetTest, bodyEndsAtItsFirstNulByte)
{
    Reply reply;
    // The body is {"a":1} (7 bytes), a NUL, then "tail": 7 + 1 + 4 = 12 bytes. Only the part
    // before the NUL comes back.
    reply.body = std::string("{\"a\":1}\0tail", 12);
    platform.scriptReply(reply);
    EXPECT_EQ(Get(L"devices/1"), L"{\"a\":1}");
}

TEST_F(HttpGetTest, bodyIsDecodedFromTheCodePage)
{
    // The body's bytes are read as code-page text, not one character per byte.
    platform.scriptReply(Reply::Json("{\"name\":\"\xd4\xda\xcf\xdf\"}"));
    EXPECT_EQ(Get(L"devices/1"), L"{\"name\":\"在线\"}");
}

// The device's key goes to the API host and nowhere else: a redirect is followed only on that
// host and port, and one elsewhere is a status other than 200.
TEST_F(HttpGetTest, followsRedirectsOnTheApiHostOnly)
{
    platform.setDevice("7", true, 1);
    CArray<CString, CString> headers;
    headers.Add(L"api-key:k1");
    // The set of hosts that received a request carrying an api-key header.
    const auto hostsWithKey = [this] {
        std::set<std::string> hosts;
        for (const auto& request : platform.requests())
            if (!request.headers("api-key").empty())
                hosts.insert(request.host);
        return hosts;
    };

    // Whatever the body does: goes on past one read until the close, or without end.
    Reply endless = Reply::Redirect("/devices/7");
    endless.body = std::string(1000, 'm');
    endless.endless = true;
    // Five replies that are followed: an absolute URL on the API host, a relative path, an
    // explicit port 80, a 302 with a 100000-byte body, and a redirect whose body never ends. Each
    // must give exactly two requests, the second carrying the same key. Staying under 1 MiB sent
    // shows that the redirect's body was not drained.
    const std::vector<Reply> followed = {
        Reply::Redirect("http://" QUORVANE_API_HOST "/devices/7", 301), Reply::Redirect("/devices/7", 301),
        Reply::Redirect("http://" QUORVANE_API_HOST ":80/devices/7", 301),
        Reply::Raw("HTTP/1.0 302 Found\r\nLocation: /devices/7\r\n\r\n" + std::string(100000, 'm')), endless};
    for (size_t i = 0; i < followed.size(); ++i) {
        platform.clearRequests();
        platform.scriptReply(followed[i]);
        const CString text = Get(L"devices/1", &headers);
        EXPECT_NE(text.Find(L"\"online\":true"), -1) << i;
        ASSERT_TRUE(platform.waitUntilIdle(10s));
        EXPECT_LT(platform.bytesSent(), 1u << 20) << i;
        const auto requests = platform.requests();
        ASSERT_EQ(requests.size(), 2u) << i;
        EXPECT_EQ(requests[1].path, "/devices/7");
        EXPECT_EQ(requests[1].headers("api-key"), std::vector<std::string>{"api-key:k1"});
    }

    // Another host, another port on the API host, and an address all give empty text. This holds
    // even though the redirect's body is valid JSON. Only one request is made.
    for (const char* location : {"http://other.example/devices/7", "http://" QUORVANE_API_HOST ":8080/devices/7",
                                 "http://127.0.0.1/devices/7"}) {
        platform.clearRequests();
        Reply redirect = Reply::Redirect(location);
        redirect.body = "{\"errno\":0,\"data\":{\"online\":true}}";
        platform.scriptReply(redirect);
        EXPECT_EQ(Get(L"devices/1", &headers), L"") << location;
        EXPECT_EQ(platform.requestCount(), 1u) << location;
        EXPECT_EQ(hostsWithKey(), std::set<std::string>{QUORVANE_API_HOST}) << location;
    }

    // A hop on the API host first does not open the way to another.
    platform.clearRequests();
    // The two replies are used in order: the relative hop is followed, the hop to another host is
    // not.
    platform.scriptReply(Reply::Redirect("/devices/2"));
    platform.scriptReply(Reply::Redirect("http://other.example/devices/7", 307));
    EXPECT_EQ(Get(L"devices/1", &headers), L"");
    EXPECT_EQ(platform.requestCount(), 2u);
    EXPECT_EQ(hostsWithKey(), std::set<std::string>{QUORVANE_API_HOST});
}

TEST_F(HttpGetTest, redirectLoopOnTheApiHostEndsAfterTenHops)
{
    // Twelve redirects are scripted. The first request plus ten followed hops make eleven, after
    // which the text is empty.
    for (int i = 0; i < 12; ++i)
        platform.scriptReply(Reply::Redirect("/devices/1"));
    EXPECT_EQ(Get(L"devices/1"), L"");
    EXPECT_EQ(platform.requestCount(), 11u);
}

TEST_F(HttpGetTest, brokenAnswersYieldEmptyText)
{
    // A connection reset after 5000 of 20000 body bytes, a reply without a status line, and a
    // reply with no bytes at all.
    Reply reset;
    reset.body = std::string(20000, 'x');
    reset.resetAfterBodyBytes = 5000;
    platform.scriptReply(reset);
    EXPECT_EQ(Get(L"devices/1"), L"");

    platform.scriptReply(Reply::Raw("garbage instead of a status line\r\n\r\n{}"));
    EXPECT_EQ(Get(L"devices/1"), L"");

    platform.scriptReply(Reply::Raw(""));
    EXPECT_EQ(Get(L"devices/1"), L"");
}

TEST_F(HttpGetTest, unreachablePlatformYieldsEmptyText)
{
    // Within this scope the proxy environment points at a refusing URL. The failed connection
    // returns empty text.
    fake::ProxyEnvironment refused(fake::RefusingUrl());
    EXPECT_EQ(Get(L"devices/1"), L"");
}

} // namespace
