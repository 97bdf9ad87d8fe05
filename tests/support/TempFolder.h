#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

// A fresh folder of its own under the test's temporary directory, removed with everything in it (a test
// may have taken the write permission away) when it goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "undersea") {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) _path = pattern;
        EXPECT_FALSE(_path.empty()) << "no temporary folder at " << pattern;
    }
    ~TempFolder() {
        if (_path.empty()) return;
        std::error_code ignored;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace testing_support
