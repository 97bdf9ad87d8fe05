/*
 * Sends blocking GET and POST requests through libcurl and returns the outcome as a value, with
 * failures told in its error text. The public calls all end in Perform, which checks the address,
 * sets up a fresh handle, collects the body through WriteBody and sorts the result into success or
 * an error. No handle is shared between calls; the one piece of shared state is libcurl's global
 * setup, which runs once before the first handle is made.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

namespace eng::net {

namespace {

// call_once makes other threads wait until the setup has finished, so none of them creates a
// handle too early.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string* body;
    std::size_t cap;
    bool overflow = false;
};

// libcurl calls this for each piece of the body as it arrives. Returning anything but the number
// of bytes offered aborts the transfer. A body of exactly the cap passes: with a cap of 16 and 10
// bytes held, 6 more fit and 7 set the overflow flag.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->cap) {
        sink->overflow = true;
        return 0;  // makes libcurl stop with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

bool HasControlOrSpace(std::string_view text) {
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, are not negative and do not
    // count as control characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The explicit length keeps null bytes inside the text. Length 0 makes libcurl measure the string
// itself, which gives the same empty result for an empty text.
std::string FormEscape(CURL* curl, const std::string& text) {
    char* escaped = curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

}  // namespace

bool IsAllowedRequestUrl(std::string_view url) {
    if (url.empty() || HasControlOrSpace(url)) return false;
    // Scheme and host ignore letter case, so the checks run on a lowered copy. The views below
    // point into it.
    const std::string lower = Lower(url);
    std::string_view rest;
    bool https = false;
    if (lower.starts_with("https://")) {
        https = true;
        rest = std::string_view(lower).substr(8);
    } else if (lower.starts_with("http://")) {
        rest = std::string_view(lower).substr(7);
    } else {
        return false;
    }
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return false;  // no credentials in addresses
    std::string_view host = authority;
    // An IPv6 host has colons of its own, so it is cut at its bracket: "[::1]:8080" gives "[::1]".
    // Other hosts end at the first colon, so "localhost:8080" gives "localhost".
    if (host.starts_with("[")) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        host = host.substr(0, close + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    if (host.empty()) return false;
    if (https) return true;
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several groups: a space gives
// %20 and "é" gives %C3%A9.
std::string PercentEncode(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) out += static_cast<char>(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string CutForLog(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t count = 0;
    for (unsigned char c : text) {
        // Tested before a byte is added, so the dots appear only when something is cut: with a
        // limit of 3, "abc" stays whole and "abcd" becomes "abc...". An escape counts as one, so
        // the result can be longer than the limit.
        if (count == maxChars) {
            out += "...";
            break;
        }
        ++count;
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
        else out += static_cast<char>(c);
    }
    return out;
}

HttpResponse HttpClient::GetText(const std::string& url) const {
    return Perform(url, nullptr);
}

HttpResponse HttpClient::GetImage(const std::string& url) const {
    HttpResponse response = Perform(url, nullptr);
    if (!response.ok) return response;
    const std::string_view body = response.body;
    // Decided by the leading bytes alone; the rest of the image is not decoded here. On a mismatch
    // the status stays, while ok and the body are reset.
    const bool png = body.starts_with("\x89PNG\r\n\x1a\n");
    const bool jpeg = body.starts_with("\xff\xd8\xff");
    if (!png && !jpeg) {
        response.ok = false;
        response.error = "The answer is not a PNG or JPEG image";
        response.body.clear();
    }
    return response;
}

HttpResponse HttpClient::PostForm(const std::string& url,
                                  const std::vector<std::pair<std::string, std::string>>& fields) const {
    GlobalInitOnce();
    CURL* curl = curl_easy_init();
    std::string body;
    if (curl) {
        for (const auto& [name, value] : fields) {
            if (!body.empty()) body += '&';
            // Names and values are escaped before joining, so an "&" or "=" inside them cannot
            // split a field: a = "1 2" and b = "&" give a=1%202&b=%26.
            body += FormEscape(curl, name) + "=" + FormEscape(curl, value);
        }
        curl_easy_cleanup(curl);
    }
    return Perform(url, &body);
}

HttpResponse HttpClient::Perform(const std::string& url, const std::string* postBody) const {
    HttpResponse response;
    if (!IsAllowedRequestUrl(url)) {
        response.error = "Refused address: only https is allowed";
        return response;
    }
    GlobalInitOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "Could not start a request";
        return response;
    }
    Sink sink{&response.body, _options.maxBodyBytes};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsAllowedRequestUrl sees only the first address. Redirects are followed inside libcurl, so
    // this option is what keeps them to https.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, _options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, _options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, _options.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_options.testCaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, _options.testCaFile.c_str());
    // Stops early when the server announces too large a size; WriteBody catches bodies whose size
    // is not known in advance.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the data, so the body must live until the
        // transfer ends. PostForm's local string does.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    // The status must be read before the handle is freed. It stays 0 when no answer arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);

    // Tested first because an overflow also ends as a write error, whose general message would
    // hide the real reason.
    if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = fmt::format("The answer is larger than {} bytes", _options.maxBodyBytes);
    } else if (code != CURLE_OK) {
        response.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (response.status < 200 || response.status >= 300) {
        response.error = fmt::format("HTTP/1.1 {}", response.status);
    } else {
        response.ok = true;
        return response;
    }
    // Each failure after the transfer drops the body, including a partial one or a server's error
    // page, but keeps the status for the caller.
    response.body.clear();
    return response;
}

}  // namespace eng::net
