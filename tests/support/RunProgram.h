#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

struct ProgramRun {
    // False when the program was still running at the deadline (it was killed) or did not start.
    bool finished = false;
    // The exit status; 128 + the signal for a program a signal ended; -1 when it did not finish.
    int exitCode = -1;
    // Its stdout, with stderr joined unless asked otherwise.
    std::string out;
};

struct ProgramOptions {
    // NAME=VALUE entries put over this process's environment.
    std::vector<std::string> variables;
    // Variables of this process that the program must not inherit (exact names, or prefixes ending in '*').
    std::vector<std::string> dropped;
    bool joinStderr = true;
    std::chrono::seconds timeout{120};
};

// Runs a program (args[0] is its path; no shell) and waits at most the timeout for it. `outputFile` takes
// what it prints; it is read back into the result.
inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::filesystem::path& outputFile,
                             const ProgramOptions& options = {}) {
    const auto isDropped = [&](std::string_view name) {
        // A variable given replaces the inherited one: the first of two entries is the one a program reads.
        for (const std::string& given : options.variables)
            if (std::string_view(given).substr(0, given.find('=')) == name) return true;
        for (const std::string& drop : options.dropped) {
            if (!drop.empty() && drop.back() == '*' ? name.starts_with(drop.substr(0, drop.size() - 1))
                                                    : name == drop)
                return true;
        }
        return false;
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        if (!isDropped(text.substr(0, text.find('=')))) environment.emplace_back(text);
    }
    environment.insert(environment.end(), options.variables.begin(), options.variables.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore = args;
    std::vector<char*> argv;
    for (std::string& arg : argStore) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (options.joinStderr)
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    if (spawned != 0) {
        run.out = "posix_spawn failed: " + std::to_string(spawned);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    int status = 0;
    bool timedOut = false;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            run.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (run.finished) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(outputFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.out = text.str();
    if (timedOut)
        run.out += "\n[" + args[0] + " was still running after " + std::to_string(options.timeout.count()) +
                   " s and was killed; above is what it printed]\n";
    return run;
}

// Runs a shell command line to its end and keeps what it prints to stdout.
inline ProgramRun RunShell(const std::string& commandLine) {
    ProgramRun run;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.finished = status != -1;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

#ifdef UNDERSEA_EXECUTABLE
// The game's executable with arguments as a shell reads them (quote paths with '...'); stderr joins
// stdout unless it is dropped.
inline ProgramRun RunUndersea(const std::string& arguments, bool joinStderr = true) {
    return RunShell(std::string("'") + UNDERSEA_EXECUTABLE + "' " + arguments +
                    (joinStderr ? " 2>&1" : " 2>/dev/null"));
}
#endif

}  // namespace testing_support
