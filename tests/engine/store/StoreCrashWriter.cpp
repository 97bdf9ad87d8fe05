// Flushes ever newer saves into the store until it is killed. Writes the generation it starts from, then
// each generation whose flush returned, as 8-byte numbers on the descriptor it is given.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/DurableFileStore.h"
#include "tests/engine/store/CrashSave.h"

namespace {

class StderrSink : public eng::LogSink {
public:
    void Write(eng::LogLevel level, std::string_view text) override {
        std::fprintf(stderr, "store_crash_writer %s: %.*s\n", std::string(eng::LogLevelName(level)).c_str(),
                     static_cast<int>(text.size()), text.data());
    }
};

bool Report(int fd, std::uint64_t generation) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(generation >> (8 * i));
    return ::write(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: store_crash_writer FOLDER SEED FD\n");
        return 2;
    }
    StderrSink sink;
    eng::Log::AddSink(&sink);
    std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    int fd = std::atoi(argv[3]);

    eng::DurableFileStore store(argv[1]);
    auto generation = static_cast<std::uint64_t>(store.GetInt("gen"));
    if (!Report(fd, generation)) return 3;
    for (;;) {
        ++generation;
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        std::size_t size = static_cast<std::size_t>(seed >> 46);  // up to 256 KB
        store.SetString("save", eng::test::MakeCrashSave(generation, size, seed));
        store.SetInt("gen", static_cast<int>(generation));
        if (!store.Flush()) return 4;
        if (!Report(fd, generation)) return 3;
    }
}
