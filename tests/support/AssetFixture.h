#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/DiskFileSystem.h"
#include "engine/Locale.h"

// A temporary asset root with a res/ directory and a writable directory, installed as the file
// utilities with "res" on the search path; tests write the few files they need into it.
class AssetFixture {
public:
    AssetFixture() {
        static int counter = 0;
        mRoot = std::filesystem::temp_directory_path() /
                ("vorda-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(mRoot / "res");
        std::filesystem::create_directories(mRoot / "data");
        auto fs = std::make_unique<engine::DiskFileSystem>(mRoot.string(), (mRoot / "data").string());
        fs->addSearchPath("res");
        engine::FileSystem::install(std::move(fs));
    }
    ~AssetFixture() {
        engine::FileSystem::install(nullptr);
        engine::Locale::setLanguageCode("");
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }
    AssetFixture(const AssetFixture&) = delete;
    AssetFixture& operator=(const AssetFixture&) = delete;

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(mRoot / "res" / name, std::ios::binary) << content;
    }
    std::filesystem::path root() const { return mRoot; }
    std::string dataDir() const { return (mRoot / "data").string(); }

private:
    std::filesystem::path mRoot;
};
