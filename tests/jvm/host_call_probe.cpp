// Native methods of the JVM test's HostCallProbe: they make the game call its host the way its
// scenes do, call the installed host directly with calls it must drop, and read the state the
// native entry points leave behind. Built into a test copy of the phone library, so it sees that
// library's game state and host.
#include <jni.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/MyGame.h"
#include "engine/FixedWidthTextRenderer.h"
#include "engine/KeyValueStore.h"
#include "engine/SceneRunner.h"
#include "engine/TextLayout.h"
#include "app/Host.h"
#include "host/phone/JavaText.h"
#include "host/phone/JniHost.h"

namespace {

const char* const MISSING_CLASS = "com/pelmora/game/vorda1/NoSuchActivity";

std::string readText(JNIEnv* env, jstring text) {
    std::string out;
    JavaText::read(env, text, out);
    return out;
}

// Integers and strings of a Java Object[]; false for any other element.
bool readArgs(JNIEnv* env, jobjectArray array, std::vector<HostArg>& args) {
    jclass integerClass = env->FindClass("java/lang/Integer");
    jmethodID intValue = env->GetMethodID(integerClass, "intValue", "()I");
    jclass stringClass = env->FindClass("java/lang/String");
    bool ok = true;
    const jsize count = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; ok && i < count; ++i) {
        jobject element = env->GetObjectArrayElement(array, i);
        if (element != nullptr && env->IsInstanceOf(element, integerClass)) {
            args.emplace_back(static_cast<int>(env->CallIntMethod(element, intValue)));
            ok = !env->ExceptionCheck();
        } else if (element != nullptr && env->IsInstanceOf(element, stringClass)) {
            args.emplace_back(readText(env, static_cast<jstring>(element)));
        } else {
            ok = false;
        }
        env->DeleteLocalRef(element);
    }
    env->DeleteLocalRef(integerClass);
    env->DeleteLocalRef(stringClass);
    return ok;
}

JavaVM* vmOf(JNIEnv* env) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return vm;
}

}  // namespace

extern "C" {

// Runs the MyGame operation of that name, with the text, season and level where it takes them.
// False for a name it does not know.
JNIEXPORT jboolean JNICALL Java_com_pelmora_game_vorda1_HostCallProbe_callGame(JNIEnv* env, jclass, jstring name,
                                                                              jstring text, jint season,
                                                                              jint level) {
    const std::string share = readText(env, text);
    const std::map<std::string, std::function<void()>> operations = {
        {"showExitDlg", [] { MyGame::showExitDlg(); }},
        {"playVibrate", [] { MyGame::playVibrate(); }},
        {"sendFeedback", [] { MyGame::sendFeedback(); }},
        {"shareCustomLevels", [&] { MyGame::shareCustomLevels(share); }},
        {"showShareSolvedLevelDlg", [&] { MyGame::showShareSolvedLevelDlg(season, level); }},
        {"showAdBanner", [] { MyGame::showAdBanner(); }},
        {"hideAdBanner", [] { MyGame::hideAdBanner(); }},
        {"loadAdFullPage", [] { MyGame::loadAdFullPage(); }},
        {"showAdFullPage", [] { MyGame::showAdFullPage(); }},
        {"showCloudPage", [] { MyGame::showCloudPage(); }},
        {"showRankingPage", [] { MyGame::showRankingPage(); }},
        {"submitClearedLevelCount", [] { MyGame::submitClearedLevelCount(); }},
        {"submitMastersRecords", [] { MyGame::submitMastersRecords(); }},
    };
    const auto it = operations.find(readText(env, name));
    if (it == operations.end()) return JNI_FALSE;
    it->second();
    return JNI_TRUE;
}

// The installed host's answer to a call with these arguments (Integer and String elements).
JNIEXPORT jboolean JNICALL Java_com_pelmora_game_vorda1_HostCallProbe_callHost(JNIEnv* env, jclass, jstring name,
                                                                              jstring signature,
                                                                              jobjectArray args) {
    std::vector<HostArg> hostArgs;
    if (!readArgs(env, args, hostArgs)) return JNI_FALSE;
    return Host::current().callStaticVoid(readText(env, name), readText(env, signature), hostArgs) ? JNI_TRUE
                                                                                                 : JNI_FALSE;
}

// A host over a class the VM does not have: its answer to a call without arguments.
JNIEXPORT jboolean JNICALL Java_com_pelmora_game_vorda1_HostCallProbe_callOnMissingClass(JNIEnv* env, jclass,
                                                                                        jstring name) {
    JniHost host(vmOf(env), MISSING_CLASS);
    return host.callStaticVoid(readText(env, name), "()V", {}) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_pelmora_game_vorda1_HostCallProbe_versionString(JNIEnv* env, jclass) {
    return JavaText::newString(env, MyGame::getVersionString());
}

JNIEXPORT jstring JNICALL Java_com_pelmora_game_vorda1_HostCallProbe_versionOfMissingClass(JNIEnv* env, jclass) {
    return JavaText::newString(env, JniHost(vmOf(env), MISSING_CLASS).getVersionName());
}

// Shares the text from a thread the VM has never seen, and waits for it.
JNIEXPORT jboolean JNICALL Java_com_pelmora_game_vorda1_HostCallProbe_shareFromNativeThread(JNIEnv* env, jclass,
                                                                                           jstring text) {
    const std::string share = readText(env, text);
    bool delivered = false;
    std::thread worker([&] {
        delivered = Host::current().callStaticVoid("shareCustomLevels", "(Ljava/lang/String;)V", {share});
    });
    worker.join();
    return delivered ? JNI_TRUE : JNI_FALSE;
}

// The int the key-value store holds under the key, or the fallback when it has none.
JNIEXPORT jint JNICALL Java_com_pelmora_game_vorda1_HostCallProbe_storedInt(JNIEnv* env, jclass, jstring key,
                                                                           jint fallback) {
    return engine::KeyValueStore::current().getInt(readText(env, key), fallback);
}

JNIEXPORT jboolean JNICALL Java_com_pelmora_game_vorda1_HostCallProbe_mainLoopEnded(JNIEnv*, jclass) {
    return engine::SceneRunner::current().isMainLoopEnded() ? JNI_TRUE : JNI_FALSE;
}

// The lines the game's layout makes of the text, measured by the fixed-width renderer (every
// character half the font size wide), for comparing the phone host's line breaker with it.
JNIEXPORT jobjectArray JNICALL Java_com_pelmora_game_vorda1_HostCallProbe_wrapLines(JNIEnv* env, jclass, jstring text,
                                                                                   jfloat fontSize, jfloat width) {
    engine::FixedWidthTextRenderer measure;
    const std::vector<std::string> lines =
        engine::TextLayout::wrapLines(measure, "DroidSans", fontSize, readText(env, text), width);
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (out == nullptr) return nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring line = JavaText::newString(env, lines[i]);
        env->SetObjectArrayElement(out, static_cast<jsize>(i), line);
        env->DeleteLocalRef(line);
    }
    return out;
}

}  // extern "C"
