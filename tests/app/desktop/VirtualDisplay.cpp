/*
 * Forks an X server with the write end of a pipe handed to it, and reads the display number it
 * writes there. The constructor calls Start until one succeeds or the attempts run out, with Stop
 * after each failure so that no child is left before the next start. The reason of each failed
 * start is gathered in _error, which ends with the tail of the log. A set _display marks success,
 * and _pid stays above zero while there is a child to signal and reap.
 */
#include "tests/app/desktop/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// The end of the server's log, for an error message.
std::string Tail(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A log that can't be opened leaves this text empty, so the error message is still built.
    std::ostringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    constexpr std::size_t kKeep = 2000;
    return all.size() > kKeep ? "..." + all.substr(all.size() - kKeep) : all;
}

std::string Status(int status) {
    if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "was ended by signal " + std::to_string(WTERMSIG(status));
    return "stopped";
}

}  // namespace

bool VirtualDisplay::Installed() { return access(Options{}.command.front().c_str(), X_OK) == 0; }

VirtualDisplay::VirtualDisplay(const std::filesystem::path& logFile, Options options)
    : _options(std::move(options)) {
    for (int attempt = 1; attempt <= _options.attempts; ++attempt) {
        std::string why;
        if (Start(logFile, why)) {
            _error.clear();
            return;
        }
        Stop();
        // Each failed start adds its own line; a later success clears them all.
        _error += "start " + std::to_string(attempt) + " of " + std::to_string(_options.attempts) + ": " + why + "\n";
    }
    _error = "the X server (" + _options.command.front() + ") did not start:\n" + _error + "its log (" +
             logFile.string() + "):\n" + Tail(logFile);
}

VirtualDisplay::~VirtualDisplay() { Stop(); }

bool VirtualDisplay::Start(const std::filesystem::path& logFile, std::string& why) {
    int ends[2];
    // Close-on-exec on both ends keeps the pipe out of other children forked meanwhile; one
    // holding the write end would hide the server's closing of it.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        why = "no pipe";
        return false;
    }
    // Appending keeps the output of earlier starts, so the tail can show more than the last one.
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    std::vector<std::string> args = _options.command;
    args.push_back("-displayfd");
    args.push_back(std::to_string(ends[1]));
    // Built before the fork, since allocating memory is not async-signal-safe; the pointers reach
    // into args, which must stay unchanged until exec.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec. The server goes when the test does, even when it is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal would come, so the changed
        // parent id is checked by hand.
        if (getppid() != parent) _exit(127);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        // Clears close-on-exec in the child alone, so the number given after -displayfd is still
        // open once the server runs.
        fcntl(ends[1], F_SETFD, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With this copy left open, read would never report the end of the pipe when the server closes
    // its own.
    close(ends[1]);
    if (log >= 0) close(log);
    if (pid < 0) {
        close(ends[0]);
        why = "fork failed";
        return false;
    }
    _pid = pid;

    // One deadline covers the whole answer, so interrupted or partial reads don't lengthen the
    // wait.
    const auto deadline = Clock::now() + _options.wait;
    std::string answer;
    bool ended = false;
    while (answer.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd ready{ends[0], POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        char buffer[64];
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ended = true;
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);

    const std::size_t digits = answer.find_first_not_of("0123456789");
    // At least one digit must come right before a newline: "7\n" gives digits 1 and ":7", while
    // "nonsense\n" gives 0 and a bare "12" gives npos.
    if (digits != 0 && digits != std::string::npos && answer[digits] == '\n') {
        _display = ":" + answer.substr(0, digits);
        return true;
    }
    int status = 0;
    // A server that closed the descriptor is most likely on its way out: give it a moment to say how.
    bool exited = waitpid(_pid, &status, WNOHANG) == _pid;
    // Up to 200 pauses of 5 ms, about a second, and only if the pipe was closed.
    for (int i = 0; ended && !exited && i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        exited = waitpid(_pid, &status, WNOHANG) == _pid;
    }
    if (exited) {
        // The child is already reaped, so its number must not be signalled by Stop.
        _pid = -1;
        why = "the server " + Status(status) + " before it reported a display";
    } else if (ended) {
        why = "the server closed the display descriptor without a display number";
    } else if (!answer.empty()) {
        why = "the server reported no display number but '" + answer + "'";
    } else {
        why = "no display reported within " + std::to_string(_options.wait.count()) + " ms";
    }
    return false;
}

void VirtualDisplay::Stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    // Zero means still running; after five seconds SIGKILL follows, and the blocking wait then
    // reaps the child.
    while (waitpid(_pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    _pid = -1;
}

}  // namespace testing_support
