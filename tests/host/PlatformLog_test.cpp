#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/phone/AndroidLog.h"
#include "host/phone/PlatformLog.h"
#include "host/phone/StandardErrorLog.h"

namespace {

std::string contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(StandardErrorLog, WritesOneLinePerEntryWithPriorityAndTag) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    ASSERT_NE(file, nullptr);
    StandardErrorLog log(file.get());
    log.write(LogPriority::Debug, "main", "loaded");
    log.write(LogPriority::Info, "net", "up");
    log.write(LogPriority::Warning, "main", "");
    log.write(LogPriority::Error, "io", "disk full");
    EXPECT_EQ(contents(file.get()), "D/main: loaded\nI/net: up\nW/main: \nE/io: disk full\n");
}

TEST(PlatformLog, DesktopRunsLogToStandardErrorUntilAnotherLogIsInstalled) {
    // Without the phone's log library the weak binding stays null and the phone log drops lines.
    EXPECT_FALSE(AndroidLog::isAvailable());
    AndroidLog().write(LogPriority::Debug, "main", "dropped");

    PlatformLog::install(nullptr);
    EXPECT_NE(dynamic_cast<StandardErrorLog*>(&PlatformLog::current()), nullptr);
}

}  // namespace
