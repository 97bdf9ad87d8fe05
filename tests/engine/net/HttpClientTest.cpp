/*
 * Runs HttpClient against a server on the local machine that plays good answers and several kinds
 * of broken ones. A request goes in as an address and comes back as a response with ok, body and
 * error, and the tests check that these three agree. The helpers that judge addresses, encode form
 * values and shorten log text are tested directly, without a server.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include "tests/support/LoopbackServer.h"

namespace {

using eng::net::HttpClient;
using eng::net::HttpOptions;
using testing_support::LoopbackServer;

// Short limits keep the failing cases quick, and the 16 KiB body limit keeps the oversize answers
// small.
HttpOptions TestOptions() {
    HttpOptions options;
    options.connectTimeoutMs = 500;
    options.totalTimeoutMs = 700;  // below the slow path's delay
    options.maxBodyBytes = 16 * 1024;
    return options;
}

TEST(HttpClientTest, EachServerFaultIsAFailureWithAnEmptyBodyAndAReason) {
    LoopbackServer server;
    const HttpClient client(TestOptions());
    struct Case {
        const char* name;
        std::string url;
        bool ok;
        std::string body;
        std::string errorHas;
    };
    // An empty errorHas means that the wording is left open; the loop still demands some reason
    // for each failure. The "empty 200" case shows that an empty body alone is not an error.
    const Case cases[] = {
        {"text", server.Url("/text"), true, "hello", ""},
        {"404", server.Url("/not-found"), false, "", "404"},
        {"500", server.Url("/server-error"), false, "", "500"},
        {"timeout", server.Url("/slow"), false, "", "timed out"},
        {"truncated", server.Url("/truncated"), false, "", ""},
        {"cut chunked", server.Url("/cut-chunked"), false, "", ""},
        {"oversize", server.Url("/oversize"), false, "", "larger than"},
        {"oversize chunked", server.Url("/oversize-chunked"), false, "", "larger than"},
        {"redirect loop", server.Url("/redirect-loop"), false, "", ""},
        {"reset", server.ResetUrl(), false, "", ""},
        {"empty 200", server.Url("/empty"), true, "", ""},
        {"nobody listening", "http://127.0.0.1:1/", false, "", ""},
        {"plain http elsewhere", "http://example.invalid/", false, "", "only https"},
        {"ftp", "ftp://127.0.0.1/", false, "", "only https"},
        {"control character", server.Url("/text\n"), false, "", "only https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::net::HttpResponse response = client.GetText(c.url);
        EXPECT_EQ(response.ok, c.ok) << response.error;
        // Expected to be empty for the failures, so the part of a truncated or cut answer that did
        // arrive is not handed to the caller.
        EXPECT_EQ(response.body, c.body);
        if (!c.ok) {
            EXPECT_FALSE(response.error.empty());
        }
        if (!c.errorHas.empty()) {
            EXPECT_NE(response.error.find(c.errorHas), std::string::npos) << response.error;
        }
    }
}

TEST(HttpClientTest, ImagesMustLookLikeImages) {
    LoopbackServer server;
    const HttpClient client(TestOptions());
    EXPECT_TRUE(client.GetImage(server.Url("/image.png")).ok);
    // The page is refused for what it is, and its content is not passed on either.
    const eng::net::HttpResponse html = client.GetImage(server.Url("/html"));
    EXPECT_FALSE(html.ok);
    EXPECT_TRUE(html.body.empty());
}

TEST(HttpClientTest, FormFieldsArriveEncoded) {
    LoopbackServer server;
    const HttpClient client(TestOptions());
    const eng::net::HttpResponse response =
        client.PostForm(server.Url("/form"), {{"game", "undersea"}, {"review", "a&b=c d"}});
    ASSERT_TRUE(response.ok) << response.error;
    EXPECT_NE(response.body.find("game=undersea;"), std::string::npos);
    EXPECT_NE(response.body.find("review=a&b=c d;"), std::string::npos) << response.body;
}

TEST(HttpClientTest, TlsIsVerifiedSoAPlainServerFailsAnHttpsRequest) {
    LoopbackServer server;
    HttpOptions options = TestOptions();
    options.testCaFile = "/nonexistent-ca.pem";
    const HttpClient client(options);
    std::string url = server.Url("/text");
    // Swaps the four letters "http" for "https", so a TLS request goes to the same port, where
    // plain HTTP is spoken.
    url.replace(0, 4, "https");
    const eng::net::HttpResponse response = client.GetText(url);
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.body.empty());
}

TEST(HttpClientTest, AllowedAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://games.example.org/path?x=1", true},
        {"HTTPS://games.example.org", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:80/x", true},
        {"http://games.example.org/x", false},
        {"http://127.0.0.1@evil.example/x", false},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.example/\x01", false},
        {"https://a.example/ b", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(eng::net::IsAllowedRequestUrl(c.url), c.allowed);
    }
}

TEST(HttpClientTest, PercentEncodingLeavesOnlyUnreservedBytes) {
    EXPECT_EQ(eng::net::PercentEncode("3f2b8c1e-9d4a-4e7b"), "3f2b8c1e-9d4a-4e7b");
    // Each other byte becomes '%' and two capital hex digits: the newline, byte 10, gives %0A. A
    // space gives %20, not '+'.
    EXPECT_EQ(eng::net::PercentEncode("a&b=c d/\n\xff"), "a%26b%3Dc%20d%2F%0A%FF");
}

TEST(HttpClientTest, LogCutsAndEscapes) {
    // Control characters are written out as visible escapes, so one logged text cannot spread over
    // several lines.
    EXPECT_EQ(eng::net::CutForLog("a\nb\x01"), "a\\nb\\x01");
    const std::string cut = eng::net::CutForLog(std::string(600, 'z'));
    // Of the 600 characters 512 are kept, and the dots mark the cut, so the result is 515 long.
    EXPECT_EQ(cut, std::string(512, 'z') + "...");
}

}  // namespace
