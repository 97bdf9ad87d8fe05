/*
 * Answers HTTP requests with fixed or test-set responses, including broken ones, and resets every
 * connection on a second port. The constructor registers the handlers, binds, starts the serving
 * thread and then opens a plain socket with its own thread for the resets. Handlers run on the
 * server's threads while the test calls the setters and getters, so the strings and maps they
 * share are guarded by one mutex. An atomic flag tells the slow handler and the reset loop to end,
 * and the destructor raises it before it joins either thread.
 */
#pragma once

// A web server on an ephemeral loopback port inside the test binary, with the faults a real server or
// network shows. Every path is one fault; the server stops when the object goes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace testing_support {

class LoopbackServer {
public:
    // Sleeps this long in "/slow", longer than the clients' timeout in the tests.
    static constexpr int SlowMs = 1500;
    static constexpr std::size_t OversizeBytes = 64 * 1024;

    LoopbackServer() {
        using httplib::Request;
        using httplib::Response;
        _server.Get("/text", [](const Request&, Response& res) { res.set_content("hello", "text/plain"); });
        _server.Get("/json", [this](const Request&, Response& res) {
            res.set_content(Json(), "application/json");
        });
        _server.Get("/not-found", [](const Request&, Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        _server.Get("/server-error", [](const Request&, Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        _server.Get("/slow", [this](const Request&, Response& res) {
            // Waits in steps of 10 ms, 150 at most, and looks at the flag between them. One long
            // sleep would hold up the destructor, whose join has to wait for a handler still at
            // work.
            for (int waited = 0; waited < SlowMs && !_stopping; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        _server.Get("/truncated", [](const Request&, Response& res) {
            // Promises 100 bytes, sends 5, then closes.
            res.set_content_provider(100, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // The first call has offset 0 and writes 5 bytes; returning false then gives up
                // the response, so the client is left 95 bytes short of the declared length.
                if (offset == 0) sink.write("short", 5);
                return false;
            });
        });
        _server.Get("/cut-chunked", [](const Request&, Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                // The offset is the number of bytes written so far: 0 on the first call, 11 on the
                // second, which ends the response.
                if (offset == 0) {
                    sink.write("first chunk", 11);
                    return true;
                }
                return false;  // closes without the final chunk
            });
        });
        _server.Get("/malformed-json", [](const Request&, Response& res) {
            res.set_content("{\"a\":", "application/json");
        });
        _server.Get("/array", [](const Request&, Response& res) { res.set_content("[1,2,3]", "application/json"); });
        _server.Get("/empty-object", [](const Request&, Response& res) { res.set_content("{}", "application/json"); });
        _server.Get("/empty", [](const Request&, Response& res) { res.status = 200; });
        _server.Get("/html", [](const Request&, Response& res) {
            res.set_content("<html><body>Sign in to the hotel network</body></html>", "text/html");
        });
        _server.Get("/oversize", [](const Request&, Response& res) {
            res.set_content(std::string(OversizeBytes, 'x'), "text/plain");
        });
        _server.Get("/oversize-chunked", [](const Request&, Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                // Each call adds 4096 bytes, so 16 calls reach 65536 and the 17th ends the body
                // properly. Being chunked, it declares no length: a client finds out the size only
                // by counting, unlike with "/oversize".
                if (offset >= OversizeBytes) {
                    sink.done();
                    return true;
                }
                std::string block(4096, 'y');
                sink.write(block.data(), block.size());
                return true;
            });
        });
        _server.Get("/redirect-loop", [](const Request&, Response& res) { res.set_redirect("/redirect-loop"); });
        _server.Get("/image.png", [](const Request&, Response& res) {
            res.set_content(std::string("\x89PNG\r\n\x1a\n", 8) + "rest", "image/png");
        });
        // The pattern also matches plain "/config" and longer names such as "/configuration". The
        // path kept is without the query string.
        _server.Get(R"(/config(.*))", [this](const Request& req, Response& res) {
            {
                // The lock ends with this block because Json() takes the same mutex, which is not
                // recursive; holding it across that call would deadlock.
                std::lock_guard lock(_mutex);
                _lastPath = req.path;
            }
            res.set_content(Json(), "application/json");
        });
        _server.Post("/form", [](const Request& req, Response& res) {
            std::string echo;
            // The parameters are decoded and sorted by name, so "b=2&a=1" comes back as "a=1;b=2;"
            // whatever order the client sent.
            for (const auto& [name, value] : req.params) echo += name + "=" + value + ";";
            res.set_content(echo, "text/plain");
        });
        // The body exactly as it came, and the last one kept, for checks of a form's order and encoding.
        _server.Post("/raw", [this](const Request& req, Response& res) {
            {
                std::lock_guard lock(_mutex);
                _lastBody = req.body;
            }
            res.set_content("stored " + req.body, "text/plain");
        });
        _server.Post("/server-error", [this](const Request& req, Response& res) {
            {
                std::lock_guard lock(_mutex);
                _lastBody = req.body;
            }
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        // A tree of files a test sets, e.g. a catalog with its images; every request is counted.
        _server.Get(R"(/files/(.*))", [this](const Request& req, Response& res) {
            // Held to the end of the handler, since `found` points into the map and a SetFile or
            // RemoveFile from the test could change the entry while it is being copied.
            std::lock_guard lock(_mutex);
            // Counted before the lookup, so requests answered with 404 count too.
            ++_requests[req.path];
            const auto found = _files.find(req.path);
            if (found == _files.end()) {
                res.status = 404;
                res.set_content("no such file", "text/plain");
                return;
            }
            res.status = found->second.status;
            res.set_content(found->second.body, "application/octet-stream");
        });
        // Binding happens here and not on the new thread, so the port is known before the
        // constructor returns and Url() can use it.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // A stop before the loop runs would be lost and the join would wait forever.
        for (int i = 0; i < 500 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        StartResetListener();
    }

    ~LoopbackServer() {
        // Comes first: a "/slow" request in progress must see it for the join below to be quick,
        // and the reset loop must see it before it accepts again.
        _stopping = true;
        _server.stop();
        if (_thread.joinable()) _thread.join();
        if (_resetSocket >= 0) {
            // On Linux the shutdown is what wakes a thread blocked in accept; closing the
            // descriptor alone would leave it there and the join below would hang.
            shutdown(_resetSocket, SHUT_RDWR);
            ::close(_resetSocket);
        }
        if (_resetThread.joinable()) _resetThread.join();
    }

    // The path needs its leading slash, as in Url("/text"), because it directly follows the port.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // A port whose every connection is reset as soon as the request arrives.
    std::string ResetUrl() const { return "http://127.0.0.1:" + std::to_string(_resetPort) + "/reset"; }
    // What "/json" and "/config..." answer.
    void SetJson(std::string json) {
        std::lock_guard lock(_mutex);
        _json = std::move(json);
    }
    // Returns a copy made under the lock. It stays empty until a POST to "/raw" or "/server-error"
    // arrives; "/form" does not set it.
    std::string LastBody() const {
        std::lock_guard lock(_mutex);
        return _lastBody;
    }
    std::string LastPath() const {
        std::lock_guard lock(_mutex);
        return _lastPath;
    }
    // What "/files/" + name answers (status 200 unless given); a name not set answers 404.
    void SetFile(const std::string& name, std::string body, int status = 200) {
        // Replaces an earlier file of that name but leaves its request count alone. The key is the
        // full request path, so "a.png" is stored as "/files/a.png", just as the handler looks it
        // up.
        std::lock_guard lock(_mutex);
        _files["/files/" + name] = {status, std::move(body)};
    }
    void RemoveFile(const std::string& name) {
        std::lock_guard lock(_mutex);
        _files.erase("/files/" + name);
    }
    // Requests for "/files/" + name so far.
    int Requests(const std::string& name) const {
        std::lock_guard lock(_mutex);
        const auto found = _requests.find("/files/" + name);
        return found == _requests.end() ? 0 : found->second;
    }
    int AllFileRequests() const {
        std::lock_guard lock(_mutex);
        int count = 0;
        for (const auto& [path, requests] : _requests) count += requests;
        return count;
    }

private:
    // Hands out a copy so that the response is built without the lock. Call it only when the mutex
    // is not held.
    std::string Json() const {
        std::lock_guard lock(_mutex);
        return _json;
    }

    void StartResetListener() {
        _resetSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one; getsockname below reads back which it was.
        address.sin_port = 0;
        ::bind(_resetSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(_resetSocket, 8);
        socklen_t length = sizeof(address);
        ::getsockname(_resetSocket, reinterpret_cast<sockaddr*>(&address), &length);
        _resetPort = ntohs(address.sin_port);
        const int listener = _resetSocket;
        _resetThread = std::thread([this, listener] {
            while (!_stopping) {
                const int client = ::accept(listener, nullptr, nullptr);
                // A failed accept ends the thread, which is how the destructor gets it out of the
                // loop.
                if (client < 0) return;
                char buffer[1024];
                (void)::recv(client, buffer, sizeof(buffer), 0);
                // Lingering switched on with a time of zero makes close send a reset instead of
                // the normal end of a connection.
                linger hard{1, 0};
                ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
                ::close(client);
            }
        });
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    int _resetSocket = -1;
    int _resetPort = 0;
    std::thread _resetThread;
    // Atomic because the handlers and the reset thread read it without the mutex.
    std::atomic<bool> _stopping{false};
    mutable std::mutex _mutex;
    std::string _lastPath;
    std::string _lastBody;
    std::string _json = "{\"a\":1}";
    struct File {
        int status = 200;
        std::string body;
    };
    std::map<std::string, File> _files;
    // Kept apart from the files, so a count survives RemoveFile and also covers names never set.
    std::map<std::string, int> _requests;
};

}  // namespace testing_support
