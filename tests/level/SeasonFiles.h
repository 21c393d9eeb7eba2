#pragma once

#include "support/ScopedEngineServices.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "level/LevelModel.h"

// A fresh temporary directory with an asset root (search path "res") and a writable directory,
// installed as the file utilities for the test; the default file utilities come back afterwards.
// Saves are enciphered, as on a fresh start, unless a test says otherwise.
class SeasonFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorda-level-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        std::filesystem::create_directories(assetDir());
        std::filesystem::create_directories(writableDir());
        auto files = std::make_unique<engine::DiskFileSystem>((mRoot / "assets").string(), writableDir());
        files->addSearchPath("res");
        mServices.setFiles(std::move(files));
        LevelModel::setEncipherOnSave(true);
    }

    void TearDown() override {
        LevelModel::setEncipherOnSave(true);
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }

    std::string assetDir() const { return (mRoot / "assets" / "res").string(); }
    std::string writableDir() const { return (mRoot / "data").string(); }
    std::string customPath(int season) const { return writableDir() + "/cseason_" + std::to_string(season) + ".xml"; }

    static void writeFile(const std::string& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << path;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Names in the writable directory other than the season files themselves and their writers'
    // lock files.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(writableDir())) {
            const std::string name = entry.path().filename().string();
            const bool season = name.rfind("cseason_", 0) == 0 &&
                                (name.ends_with(".xml") || name.ends_with(".xml.lock"));
            if (!season) {
                names.push_back(name);
            }
        }
        return names;
    }

    ScopedEngineServices mServices;
    std::filesystem::path mRoot;
};
