#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::net {

struct HttpOptions {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    // Bodies past this are refused whole, so a hostile server cannot fill memory.
    std::size_t maxBodyBytes = 4u << 20;
    long maxRedirects = 5;
    // A certificate authority file added for tests with their own server; empty uses the system's.
    std::string testCaFile;
};

struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;  // why it failed, for the caller's log line
};

// Blocking requests over libcurl; each call is independent, so worker threads may share one client.
// TLS peers are always verified. Only https is spoken, and plain http to this machine's loopback
// addresses, where a test server runs.
class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {}) : _options(std::move(options)) {}

    HttpResponse GetText(const std::string& url) const;
    // The body must start like a PNG or JPEG file.
    HttpResponse GetImage(const std::string& url) const;
    HttpResponse PostForm(const std::string& url,
                          const std::vector<std::pair<std::string, std::string>>& fields) const;

    const HttpOptions& Options() const { return _options; }

private:
    HttpResponse Perform(const std::string& url, const std::string* postBody) const;

    HttpOptions _options;
};

// https with a host, or http to 127.0.0.0/8, localhost or [::1]; never a control character or a space.
bool IsAllowedRequestUrl(std::string_view url);

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX, for a value in a query or path.
std::string PercentEncode(std::string_view text);

// For log lines: at most maxChars characters, control characters escaped as \n, \r, \t or \xHH.
std::string CutForLog(std::string_view text, std::size_t maxChars = 512);

}  // namespace eng::net
