#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A test with a fresh directory of its own under the temporary directory, removed afterwards;
// `path(NAME)` names a file in it.
class ScratchDirTest : public ::testing::Test {
protected:
    explicit ScratchDirTest(std::string prefix) : mPrefix(std::move(prefix)) {}
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / (mPrefix + "-XXXXXX")).string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }
    std::string path(const std::string& name) const { return (mRoot / name).string(); }

    std::filesystem::path mRoot;

private:
    std::string mPrefix;
};
