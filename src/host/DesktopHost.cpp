/*
 * Carries out the platform calls the game makes by name. callStaticVoid looks the name up in
 * mMethods, checks the signature and the arguments, logs the call and runs its handler. Handlers
 * read mActions and mLinks at the time of the call, so hooks set later through setActions take
 * effect without rebuilding the table. Links pass through openLinkIfSafe before the openLink hook
 * sees them.
 */
#include "host/DesktopHost.h"

#include <cstdlib>

#include "engine/headless/JsonLineWriter.h"

namespace {

// The argument kinds a platform signature declares, in order: 'I' for int, 'S' for a text.
// Returns false for a signature the game never uses.
bool argumentKinds(const std::string& signature, std::string& kinds) {
    // The length test comes first because the later ones need characters to look at. The shortest
    // signature accepted is "()V", which declares no arguments.
    if (signature.size() < 3 || signature.front() != '(' || signature.substr(signature.size() - 2) != ")V")
        return false;
    // Cuts off "(" and ")V": "(II)V" leaves "II", which gives two 'I' kinds.
    const std::string inner = signature.substr(1, signature.size() - 3);
    static const std::string STRING = "Ljava/lang/String;";
    for (size_t i = 0; i < inner.size();) {
        if (inner[i] == 'I') {
            kinds += 'I';
            ++i;
        } else if (inner.compare(i, STRING.size(), STRING) == 0) {
            // A whole class name stands for one argument, so a text followed by an int gives "SI".
            kinds += 'S';
            i += STRING.size();
        } else {
            return false;
        }
    }
    return true;
}

// Makes sure the count and the type of each argument fit the signature. The handlers rely on this
// when they index args and call std::get, which would throw on the wrong type.
bool argumentsMatch(const std::string& signature, const std::vector<HostArg>& args) {
    std::string kinds;
    if (!argumentKinds(signature, kinds) || kinds.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool isInt = std::holds_alternative<int>(args[i]);
        if (isInt != (kinds[i] == 'I')) return false;
    }
    return true;
}

// The ranges are spelled out so that the result does not depend on the locale, as std::isalnum's
// does.
bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

DesktopLinks DesktopLinks::fromEnvironment() {
    DesktopLinks links;
    if (const char* cloud = std::getenv("VORDA_CLOUD_URL"); cloud && DesktopHost::isSafeWebLink(cloud))
        links.cloudPage = cloud;
    if (const char* ranking = std::getenv("VORDA_RANKING_URL");
        ranking && DesktopHost::isSafeWebLink(ranking))
        links.rankingPage = ranking;
    return links;
}

DesktopHost::DesktopHost(LogSink log, std::string versionName, DesktopLinks links,
                         DesktopHostActions actions)
    : mLog(std::move(log)),
      mVersionName(std::move(versionName)),
      mLinks(std::move(links)),
      mActions(std::move(actions)) {
    auto nothing = [](const std::vector<HostArg>&) {};
    // The handlers capture this, so the host must stay where it is for as long as they can be
    // called. The names and signatures have to match the game's calls exactly.
    mMethods = {
        {"showExitDlg", {"()V", [this](const auto&) { if (mActions.showExitDialog) mActions.showExitDialog(); }}},
        {"playVibrate", {"()V", [this](const auto&) { if (mActions.vibrate) mActions.vibrate(); }}},
        {"sendFeedback",
         {"()V",
          [this](const auto&) {
              openLinkIfSafe("mailto:" + mLinks.feedbackAddress + "?subject=vorda%20feedback", true);
          }}},
        {"shareCustomLevels",
         {"(Ljava/lang/String;)V",
          [this](const std::vector<HostArg>& args) {
              if (mActions.shareText) mActions.shareText(std::get<std::string>(args[0]));
          }}},
        {"showShareSolvedLevelDlg",
         {"(II)V",
          [this](const std::vector<HostArg>& args) {
              if (!mActions.shareText) return;
              mActions.shareText("I solved level " + std::to_string(std::get<int>(args[1])) +
                                 " of season " + std::to_string(std::get<int>(args[0])) + " in vorda!");
          }}},
        {"showAdBanner", {"()V", nothing}},
        {"hideAdBanner", {"()V", nothing}},
        {"loadAdFullPage", {"()V", nothing}},
        {"showAdFullPage", {"()V", nothing}},
        {"showCloudPage", {"()V", [this](const auto&) { openLinkIfSafe(mLinks.cloudPage, false); }}},
        {"showRankingPage", {"()V", [this](const auto&) { openLinkIfSafe(mLinks.rankingPage, false); }}},
        {"submitClearedLevelCount", {"()V", nothing}},
        {"submitMastersRecords", {"()V", nothing}},
    };
}

bool DesktopHost::callStaticVoid(const std::string& name, const std::string& signature,
                                 const std::vector<HostArg>& args) {
    auto it = mMethods.find(name);
    // A refused call returns false before anything is logged or run.
    if (it == mMethods.end() || it->second.signature != signature || !argumentsMatch(signature, args))
        return false;
    // Logged before the handler runs, so the line precedes whatever the handler itself reports.
    if (mLog) mLog(formatCallLine(name, args));
    it->second.run(args);
    return true;
}

void DesktopHost::openLinkIfSafe(const std::string& link, bool isMail) {
    if (!mActions.openLink) return;
    // For mail the configured address is tested, not the finished link, so a mail link must be
    // built from that address.
    const bool safe = isMail ? isSafeMailAddress(mLinks.feedbackAddress) : isSafeWebLink(link);
    if (safe) mActions.openLink(link);
}

bool DesktopHost::isSafeWebLink(const std::string& link) {
    size_t start = 0;
    if (link.rfind("https://", 0) == 0) start = 8;
    else if (link.rfind("http://", 0) == 0) start = 7;
    else return false;
    if (link.size() == start) return false;
    for (size_t i = start; i < link.size(); ++i) {
        const auto u = static_cast<unsigned char>(link[i]);
        // Refuses control characters, the space, DEL and every byte from 0x80 up, so a non-ASCII
        // letter has to be percent-encoded in the link.
        if (u <= 0x20 || u >= 0x7f || link[i] == '"' || link[i] == '\'' || link[i] == '\\' ||
            link[i] == '<' || link[i] == '>' || link[i] == '`')
            return false;
    }
    return true;
}

bool DesktopHost::isSafeMailAddress(const std::string& address) {
    const size_t at = address.find('@');
    // Requires exactly one '@' with text on both sides.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() ||
        address.find('@', at + 1) != std::string::npos)
        return false;
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (i == at) continue;
        if (!isAsciiAlnum(c) && c != '.' && c != '_' && c != '%' && c != '+' && c != '-') return false;
    }
    // The dot is searched from the '@' on, so one in the local part does not count.
    return address.front() != '-' && address.find('.', at) != std::string::npos;
}

std::string DesktopHost::formatCallLine(const std::string& name, const std::vector<HostArg>& args) {
    std::string line = "{\"host\":";
    line += engine::JsonLineWriter::quote(name);
    line += ",\"args\":[";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) line += ',';
        // Numbers are written bare and texts quoted: showShareSolvedLevelDlg with 3 and 12 ends in
        // "args":[3,12]}.
        if (const int* n = std::get_if<int>(&args[i])) line += std::to_string(*n);
        else line += engine::JsonLineWriter::quote(std::get<std::string>(args[i]));
    }
    line += "]}";
    return line;
}
