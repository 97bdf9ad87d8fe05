#pragma once

// An https server on an ephemeral loopback port inside the test binary, with a certificate made for it at
// start (by the openssl program) that the client trusts through its test certificate-authority file. It
// keeps the last body POSTed to "/raw" and answers with it.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "tests/engine/store/TempFolder.h"

namespace testing_support {

class TlsLoopbackServer {
public:
    TlsLoopbackServer() {
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" + KeyFile().string() + "' -out '" + CaFile().string() +
            "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        _server = std::make_unique<httplib::SSLServer>(CaFile().c_str(), KeyFile().c_str());
        if (!_server->is_valid()) return;
        _server->Post("/raw", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(_mutex);
                _lastBody = req.body;
            }
            res.set_content("stored " + req.body, "text/plain");
        });
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        for (int i = 0; i < 500 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~TlsLoopbackServer() {
        if (_server) _server->stop();
        if (_thread.joinable()) _thread.join();
    }

    // False when openssl or the TLS server could not start; the test then says so.
    bool IsRunning() const { return _server && _server->is_running(); }
    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(_port) + path; }
    std::filesystem::path CaFile() const { return _folder.Path() / "cert.pem"; }
    std::string LastBody() const {
        std::lock_guard lock(_mutex);
        return _lastBody;
    }

private:
    std::filesystem::path KeyFile() const { return _folder.Path() / "key.pem"; }

    eng::test::TempFolder _folder;
    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::string _lastBody;
};

}  // namespace testing_support
