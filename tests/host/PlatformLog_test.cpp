/*
 * Checks the two log back ends and the switch between them. The standard error log writes into a
 * temporary file that is read back as text, and the phone log calls a recording function in place
 * of the platform's. That function's list is shared by the tests in this program, so a test clears
 * it before logging. The last test also puts the default log back by installing null.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/phone/AndroidLog.h"
#include "host/phone/PlatformLog.h"
#include "host/phone/StandardErrorLog.h"

namespace {

std::string contents(std::FILE* file) {
    // Besides going back to the start, this is the repositioning that C requires between writing
    // to a stream and reading from it.
    std::rewind(file);
    std::string text;
    // The character stays an int until it has been compared, because as a char the byte 0xFF could
    // not be told from EOF.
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

// What reached the phone log's sink, one entry a line.
struct SinkLine {
    int priority;
    std::string tag;
    std::string text;
    bool operator==(const SinkLine&) const = default;
};
// The sink is a plain function pointer and cannot carry a list of its own, so the entries go to
// this static one.
std::vector<SinkLine>& sinkLines() {
    static std::vector<SinkLine> lines;
    return lines;
}
int recordingSink(int priority, const char* tag, const char* text) {
    // The text is copied into strings here, so the entries do not depend on the caller's pointers
    // after the call.
    sinkLines().push_back({priority, tag, text});
    return 1;
}

TEST(AndroidLog, HandsEachLineToTheLogFunctionWithThePlatformsPriorityNumber) {
    sinkLines().clear();
    AndroidLog log(recordingSink);
    log.write(LogPriority::Debug, "main", "vorda loaded");
    log.write(LogPriority::Info, "net", "up");
    log.write(LogPriority::Warning, "main", "");
    log.write(LogPriority::Error, "io", "disk full");
    const std::vector<SinkLine> expected{{3, "main", "vorda loaded"}, {4, "net", "up"}, {5, "main", ""}, {6, "io", "disk full"}};
    EXPECT_EQ(sinkLines(), expected);
}

TEST(PlatformLog, DesktopRunsLogToStandardErrorUntilAnotherLogIsInstalled) {
    // Without the phone's log library the weak binding stays null: the phone log has no function
    // to call and drops the line rather than calling through a null address.
    EXPECT_FALSE(AndroidLog::isAvailable());
    AndroidLog().write(LogPriority::Debug, "main", "dropped");

    sinkLines().clear();
    PlatformLog::install(std::make_unique<AndroidLog>(recordingSink));
    PlatformLog::current().write(LogPriority::Info, "main", "installed");
    EXPECT_EQ(sinkLines(), (std::vector<SinkLine>{{4, "main", "installed"}}));

    PlatformLog::install(nullptr);
    EXPECT_NE(dynamic_cast<StandardErrorLog*>(&PlatformLog::current()), nullptr);
}

}  // namespace
