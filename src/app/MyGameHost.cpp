/*
 * Forwards MyGame's requests for dialogs, ads, pages and submissions to the host platform as
 * static calls without a result, all through callHost. Only the version name comes back as a
 * value.
 */
#include "app/MyGame.h"
#include "app/Host.h"

namespace {
// The signature is a JNI descriptor, and args must match it in number, order and type, because the
// compiler cannot check a string.
void callHost(const char* name, const char* signature = "()V", std::vector<HostArg> args = {}) {
    Host::current().callStaticVoid(name, signature, args);
}
}  // namespace

std::string MyGame::getVersionString() { return Host::current().getVersionName(); }

void MyGame::showExitDlg() { callHost("showExitDlg"); }
void MyGame::sendFeedback() { callHost("sendFeedback"); }
void MyGame::shareCustomLevels(const std::string& text) {
    callHost("shareCustomLevels", "(Ljava/lang/String;)V", {text});
}
void MyGame::showShareSolvedLevelDlg(int season, int level) {
    // "(II)V" takes two ints, so season has to come before level.
    callHost("showShareSolvedLevelDlg", "(II)V", {season, level});
}
void MyGame::showAdBanner() { callHost("showAdBanner"); }
void MyGame::hideAdBanner() { callHost("hideAdBanner"); }
void MyGame::loadAdFullPage() { callHost("loadAdFullPage"); }
void MyGame::showAdFullPage() { callHost("showAdFullPage"); }
void MyGame::showCloudPage() { callHost("showCloudPage"); }
void MyGame::showRankingPage() { callHost("showRankingPage"); }
void MyGame::submitClearedLevelCount() { callHost("submitClearedLevelCount"); }
void MyGame::submitMastersRecords() { callHost("submitMastersRecords"); }
