/*
 * Checks how a game call travels through the desktop host: a MyGame function reaches the current
 * Host by method name, signature and arguments, and the host writes one JSON report line and, for
 * some methods, runs a window action. The fixture puts recording lambdas at both outputs, so a
 * test compares lists of strings instead of opening windows. The remaining tests do without the
 * fixture: they try the link and mail checks directly, read page addresses from the environment,
 * and make calls with no host installed.
 */
#include "support/ScopedGameServices.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/MyGame.h"
#include "host/DesktopHost.h"

namespace {

// Installs a desktop host whose report lines and window actions are recorded.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopHostActions actions;
        actions.showExitDialog = [this] { events.push_back("exit-dialog"); };
        actions.openLink = [this](const std::string& link) { events.push_back("open " + link); };
        actions.shareText = [this](const std::string& text) { events.push_back("share " + text); };
        actions.vibrate = [this] { events.push_back("vibrate"); };
        // Installing the host through services makes it the one Host::current() returns, so the
        // static MyGame functions reach it without being handed a reference.
        services.setHost(std::make_unique<DesktopHost>([this](const std::string& line) { lines.push_back(line); },
                                                       "1.2.3", DesktopLinks{}, actions));
    }

    ScopedGameServices services;
    std::vector<std::string> lines;
    std::vector<std::string> events;
};

TEST_F(DesktopHostTest, EveryGameCallIsReportedWithItsNameAndArguments) {
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // The expected lines are raw literals: the shared text holds a real quote and a real line
    // break, while its report holds the two-character escapes, so a report stays on one line.
    const std::vector<Case> cases = {
        {MyGame::showExitDlg, R"({"host":"showExitDlg","args":[]})"},
        {MyGame::sendFeedback, R"({"host":"sendFeedback","args":[]})"},
        {[] { MyGame::shareCustomLevels("ab\"c\n"); }, R"({"host":"shareCustomLevels","args":["ab\"c\n"]})"},
        {[] { MyGame::showShareSolvedLevelDlg(2, 45); }, R"({"host":"showShareSolvedLevelDlg","args":[2,45]})"},
        {MyGame::showAdBanner, R"({"host":"showAdBanner","args":[]})"},
        {MyGame::hideAdBanner, R"({"host":"hideAdBanner","args":[]})"},
        {MyGame::loadAdFullPage, R"({"host":"loadAdFullPage","args":[]})"},
        {MyGame::showAdFullPage, R"({"host":"showAdFullPage","args":[]})"},
        {MyGame::showCloudPage, R"({"host":"showCloudPage","args":[]})"},
        {MyGame::showRankingPage, R"({"host":"showRankingPage","args":[]})"},
        {MyGame::submitClearedLevelCount, R"({"host":"submitClearedLevelCount","args":[]})"},
        {MyGame::submitMastersRecords, R"({"host":"submitMastersRecords","args":[]})"},
    };
    for (const auto& c : cases) {
        // Emptied before each call so that a size of 1 proves this call reported exactly once.
        lines.clear();
        c.call();
        // Must end the test on failure, because lines[0] does not exist when nothing was reported.
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], c.line);
    }
    EXPECT_EQ(MyGame::getVersionString(), "1.2.3");
}

// The banner call has no entry in the expected list: it is reported but runs no window action. The
// two numbers are season, then level, so (3, 7) reads as level 7 of season 3.
TEST_F(DesktopHostTest, WindowActionsFollowTheCalls) {
    MyGame::showExitDlg();
    MyGame::sendFeedback();
    MyGame::showCloudPage();
    MyGame::showRankingPage();
    MyGame::shareCustomLevels("LEVELS");
    MyGame::showShareSolvedLevelDlg(3, 7);
    MyGame::showAdBanner();
    const std::vector<std::string> expected = {
        "exit-dialog",
        "open mailto:vorda@pelmora.com?subject=vorda%20feedback",
        "open https://pelmora.com/vorda/cloud",
        "open https://pelmora.com/vorda/ranking",
        "share LEVELS",
        "share I solved level 7 of season 3 in vorda!",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(DesktopHostTest, MissingMethodOrWrongSignatureIsDroppedUnreported) {
    auto& host = Host::current();
    EXPECT_FALSE(host.callStaticVoid("launchMissiles", "()V", {}));
    EXPECT_FALSE(host.callStaticVoid("showExitDlg", "(I)V", {1}));
    EXPECT_FALSE(host.callStaticVoid("showShareSolvedLevelDlg", "(II)V", {1, std::string("2")}));
    EXPECT_FALSE(host.callStaticVoid("shareCustomLevels", "(Ljava/lang/String;)V", {}));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(events.empty());
}

TEST(DesktopHostLinks, OnlyPlainWebLinksAndMailAddressesPass) {
    for (const char* ok : {"https://example.org/cloud", "http://example.org/a?b=c&d=%20"})
        EXPECT_TRUE(DesktopHost::isSafeWebLink(ok)) << ok;
    // A bare scheme names no target, and a leading dash could be taken for an option by a
    // command-line opener.
    for (const char* bad : {"", "https://", "file:///etc/passwd", "-https://x", "javascript:alert(1)",
                            "https://x.org/a b", "https://x.org/\"q", "https://x.org/$(id)`x`", "https://x\n"})
        EXPECT_FALSE(DesktopHost::isSafeWebLink(bad)) << bad;
    for (const char* ok : {"vorda@pelmora.com", "a.b+c@mail.example.org"})
        EXPECT_TRUE(DesktopHost::isSafeMailAddress(ok)) << ok;
    for (const char* bad : {"", "@x.org", "a@", "a@b", "a@@b.org", "a b@c.org", "a@b.org?cc=x", "-a@b.org"})
        EXPECT_FALSE(DesktopHost::isSafeMailAddress(bad)) << bad;
}

TEST(DesktopHostLinks, EnvironmentOverridesPagesOnlyWithSafeLinks) {
    setenv("VORDA_CLOUD_URL", "https://example.org/my-cloud", 1);
    setenv("VORDA_RANKING_URL", "file:///etc/passwd", 1);
    const DesktopLinks links = DesktopLinks::fromEnvironment();
    // Removed before the checks, so that a failing expectation cannot leave the variables set for
    // later tests.
    unsetenv("VORDA_CLOUD_URL");
    unsetenv("VORDA_RANKING_URL");
    EXPECT_EQ(links.cloudPage, "https://example.org/my-cloud");
    EXPECT_EQ(links.rankingPage, DesktopLinks{}.rankingPage);
}

// Links filled in by hand skip the check made by fromEnvironment, so the host has to check again
// when it opens one. The calls still return true, because that only says the method and its
// arguments matched. The null report sink shows that a host works without one.
TEST(DesktopHostLinks, AnUnsafeConfiguredAddressIsNeverOpened) {
    std::vector<std::string> opened;
    DesktopLinks links;
    links.feedbackAddress = "x@y.org?attach=/etc/passwd";
    links.cloudPage = "ftp://example.org";
    DesktopHostActions actions;
    actions.openLink = [&](const std::string& link) { opened.push_back(link); };
    DesktopHost host(nullptr, "", links, actions);
    EXPECT_TRUE(host.callStaticVoid("sendFeedback", "()V", {}));
    EXPECT_TRUE(host.callStaticVoid("showCloudPage", "()V", {}));
    EXPECT_TRUE(opened.empty());
}

TEST(HostWithoutMethods, DropsEveryCall) {
    ScopedGameServices services;  // no host installed
    EXPECT_FALSE(Host::current().callStaticVoid("showExitDlg", "()V", {}));
    EXPECT_EQ(MyGame::getVersionString(), "");
}

}  // namespace
