// The phone library libvorda_jni.so: what the Java host loads. Loading it installs the bridge to
// the host's activity and creates the application object; the functions below are the native
// methods of the host's class com.pelmora.game.vorda1.NativeGame, each a thin wrapper of
// NativeGame. They touch game state without locks: the host calls them on the engine's thread.
#include <jni.h>

#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "host/AndroidLog.h"
#include "host/Host.h"
#include "host/JavaText.h"
#include "host/JniHost.h"
#include "host/NativeGame.h"
#include "host/PlatformLog.h"

namespace {

// What getResString answers for a null key, as for a key the string table lacks.
const char* const kStringNotFound = "Not found!";

std::unique_ptr<GameApplication>& application() {
    static std::unique_ptr<GameApplication> instance;
    return instance;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;

    // The phone's system log where there is one; standard error where the library runs in a
    // desktop VM (the tests).
    if (AndroidLog::isAvailable()) PlatformLog::install(std::make_unique<AndroidLog>());
    PlatformLog::current().write(LogPriority::Debug, "main", "vorda " VORDA_VERSION_STRING " loaded");

    Host::install(std::make_unique<JniHost>(vm));
    // The engine's platform backend drives the application from here on (launching, background,
    // foreground); this library has none of its own, so the object only waits for it.
    application() = std::make_unique<GameApplication>();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    application().reset();
    Host::install(nullptr);
}

JNIEXPORT jint JNICALL Java_com_pelmora_game_vorda1_NativeGame_getClearedLevelCnt(JNIEnv*, jclass) {
    return NativeGame::getClearedLevelCnt();
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_NativeGame_setClearedLevelCnt(JNIEnv*, jclass, jint total) {
    NativeGame::setClearedLevelCnt(total);
}

JNIEXPORT jint JNICALL Java_com_pelmora_game_vorda1_NativeGame_getMasterHighScore(JNIEnv*, jclass) {
    return NativeGame::getMasterHighScore();
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_NativeGame_setMasterHighScore(JNIEnv*, jclass, jint score) {
    NativeGame::setMasterHighScore(score);
}

JNIEXPORT jboolean JNICALL Java_com_pelmora_game_vorda1_NativeGame_isMainScene(JNIEnv*, jclass) {
    return NativeGame::isMainScene() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_NativeGame_popScene(JNIEnv*, jclass, jboolean exitIfEmpty) {
    NativeGame::popScene(exitIfEmpty != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_NativeGame_doExit(JNIEnv*, jclass) { NativeGame::doExit(); }

JNIEXPORT jstring JNICALL Java_com_pelmora_game_vorda1_NativeGame_getResString(JNIEnv* env, jclass, jstring key) {
    std::string text;
    if (!JavaText::read(env, key, text)) return JavaText::newString(env, kStringNotFound);
    return JavaText::newString(env, NativeGame::getResString(text));
}

}  // extern "C"
