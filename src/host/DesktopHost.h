#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Host.h"

// Where the desktop host sends the player for feedback, the cloud page and the ranking page.
struct DesktopLinks {
    std::string feedbackAddress = "vorda@pelmora.com";
    std::string cloudPage = "https://pelmora.com/vorda/cloud";
    std::string rankingPage = "https://pelmora.com/vorda/ranking";

    // The defaults, with the pages taken from VORDA_CLOUD_URL and VORDA_RANKING_URL when those
    // hold a plain http(s) link; anything else in them is ignored. The mail address is not taken
    // from the environment.
    static DesktopLinks fromEnvironment();
};

// What the host does in a window. Every hook may be empty: a headless run leaves them all empty,
// so its host only reports the calls.
struct DesktopHostActions {
    std::function<void()> showExitDialog;
    // Opens a link that has already been checked (mailto: or http(s):).
    std::function<void(const std::string& link)> openLink;
    // Hands a text to the player (the clipboard) and tells them so.
    std::function<void(const std::string& text)> shareText;
    std::function<void()> vibrate;
};

// The host on a desktop. Every call the game makes is reported as one JSON line
// {"host":"NAME","args":[...]} through the log sink, in order; then, in a window, the call's
// desktop counterpart runs. Advertisements and leaderboard submissions have none.
class DesktopHost : public Host {
public:
    using LogSink = std::function<void(const std::string& line)>;

    DesktopHost(LogSink log, std::string versionName, DesktopLinks links = {},
                DesktopHostActions actions = {});

    bool callStaticVoid(const std::string& name, const std::string& signature,
                        const std::vector<HostArg>& args) override;
    std::string getVersionName() const override { return mVersionName; }

    void setActions(DesktopHostActions actions) { mActions = std::move(actions); }
    const DesktopLinks& getLinks() const { return mLinks; }

    // A link the desktop may open: http:// or https:// followed by printable characters without
    // spaces or quotes.
    static bool isSafeWebLink(const std::string& link);
    // A plain mail address: local part and domain of letters, digits and . _ % + - only.
    static bool isSafeMailAddress(const std::string& address);
    // The JSON line reporting a call.
    static std::string formatCallLine(const std::string& name, const std::vector<HostArg>& args);

private:
    struct Method {
        std::string signature;
        std::function<void(const std::vector<HostArg>&)> run;
    };

    void openLinkIfSafe(const std::string& link, bool isMail);

    LogSink mLog;
    std::string mVersionName;
    DesktopLinks mLinks;
    DesktopHostActions mActions;
    std::map<std::string, Method> mMethods;
};
