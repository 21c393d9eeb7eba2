// The phone library libvorda_jni.so: what the Java host loads. Loading it finds the host's classes
// (the activity's methods the game calls, and GamePlatform's services), creates the application
// object and the surface that runs it. The functions below are the native methods of the host's
// classes com.pelmora.game.vorda1.NativeGame and GameSurface, each a thin wrapper. NativeGame's
// entry points that change the game run on the frame thread (GameSurface::post); those that read
// it take the game's lock (GameSurface::read), so a call from the UI thread never meets a frame
// half drawn.
#include <jni.h>

#include <memory>
#include <string>

#include "game/GameApplication.h"
#include "engine/AudioEngine.h"
#include "engine/FileSystem.h"
#include "engine/SceneRunner.h"
#include "engine/TextRenderer.h"
#include "host/phone/AndroidLog.h"
#include "host/phone/GameSurface.h"
#include "app/Host.h"
#include "host/phone/JavaText.h"
#include "host/phone/JniHost.h"
#include "host/phone/JniPlatform.h"
#include "game/NativeGame.h"
#include "host/phone/PlatformLog.h"
#include "host/phone/GlesSurfaceRenderer.h"

namespace {

// What getResString answers for a null key, as for a key the string table lacks.
const char* const STRING_NOT_FOUND = "Not found!";

// Everything the library holds between JNI_OnLoad and JNI_OnUnload.
struct PhoneGame {
    explicit PhoneGame(JavaVM* vm) : platform(vm), surface(app, platform, renderer) {}

    GameApplication app;
    JniPlatform platform;
    GlesSurfaceRenderer renderer;
    GameSurface surface;
    JniHost* host = nullptr;  // owned by Host's installation
};

std::unique_ptr<PhoneGame>& phoneGame() {
    // Never destroyed, like the scene runner (SceneRunner::current): when the VM exits without
    // unloading the library, the game, its Java references and its GL objects go with the process.
    static auto* const instance = new std::unique_ptr<PhoneGame>();
    return *instance;
}

GameSurface& surface() { return phoneGame()->surface; }

std::string text(JNIEnv* env, jstring value) {
    std::string out;
    JavaText::read(env, value, out);
    return out;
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

    auto host = std::make_unique<JniHost>(vm);
    JniHost* hostPtr = host.get();
    Host::install(std::move(host));
    phoneGame() = std::make_unique<PhoneGame>(vm);
    phoneGame()->host = hostPtr;
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    // The services the surface installed call the host's platform, which goes with it.
    engine::SceneRunner::current().reset();  // the scenes go while the services are there
    engine::FileSystem::install(nullptr);
    engine::TextRenderer::install(nullptr);
    engine::AudioEngine::install(nullptr);
    phoneGame().reset();
    Host::install(nullptr);
}

// ---- NativeGame ----

JNIEXPORT jint JNICALL Java_com_pelmora_game_vorda1_NativeGame_getClearedLevelCnt(JNIEnv*, jclass) {
    return surface().read([] { return NativeGame::getClearedLevelCnt(); });
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_NativeGame_setClearedLevelCnt(JNIEnv*, jclass, jint total) {
    surface().post([total] { NativeGame::setClearedLevelCnt(total); });
}

JNIEXPORT jint JNICALL Java_com_pelmora_game_vorda1_NativeGame_getMasterHighScore(JNIEnv*, jclass) {
    return surface().read([] { return NativeGame::getMasterHighScore(); });
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_NativeGame_setMasterHighScore(JNIEnv*, jclass, jint score) {
    surface().post([score] { NativeGame::setMasterHighScore(score); });
}

JNIEXPORT jboolean JNICALL Java_com_pelmora_game_vorda1_NativeGame_isMainScene(JNIEnv*, jclass) {
    return surface().read([] { return NativeGame::isMainScene(); }) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_NativeGame_popScene(JNIEnv*, jclass, jboolean exitIfEmpty) {
    const bool exit = exitIfEmpty != JNI_FALSE;
    surface().post([exit] { NativeGame::popScene(exit); });
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_NativeGame_doExit(JNIEnv*, jclass) {
    surface().post([] { NativeGame::doExit(); });
}

JNIEXPORT jstring JNICALL Java_com_pelmora_game_vorda1_NativeGame_getResString(JNIEnv* env, jclass, jstring key) {
    std::string name;
    if (!JavaText::read(env, key, name)) return JavaText::newString(env, STRING_NOT_FOUND);
    return JavaText::newString(env, surface().read([&name] { return NativeGame::getResString(name); }));
}

// ---- GameSurface ----

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_GameSurface_nativeInit(JNIEnv* env, jclass, jstring filesDir,
                                                                         jstring language, jstring version) {
    PhoneGame& game = *phoneGame();
    game.host->setVersionName(text(env, version));
    game.surface.init(text(env, filesDir), text(env, language));
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_GameSurface_nativeSurfaceCreated(JNIEnv*, jclass) {
    surface().surfaceCreated();
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_GameSurface_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                                   jint height) {
    surface().surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_GameSurface_nativeDrawFrame(JNIEnv*, jclass) {
    surface().drawFrame();
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_GameSurface_nativeTouch(JNIEnv*, jclass, jint action, jint id,
                                                                          jfloat x, jfloat y) {
    surface().touch(action, id, x, y);
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_GameSurface_nativeBackKey(JNIEnv*, jclass) { surface().backKey(); }

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_GameSurface_nativePause(JNIEnv*, jclass) { surface().pause(); }

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_GameSurface_nativeResume(JNIEnv*, jclass) { surface().resume(); }

}  // extern "C"
