/*
 * Carries the engine's requests for assets, drawn text, sounds and the end of the game to static
 * Java methods. The constructor resolves the class and the method IDs, and each service later
 * checks its own ID, gets an environment for the current thread, converts the arguments and calls.
 * Exceptions are cleared after each step that may raise one, before the result is used. Methods
 * taking nothing or a single string share callVoid; the others make their calls themselves.
 */
#include "host/phone/JniPlatform.h"

#include "host/phone/JavaText.h"
#include "host/phone/JniSupport.h"

namespace {

// The most pixels a drawn text may have (a 4096 x 4096 picture), so that a wrong answer of the
// host cannot make the game take unbounded memory.
constexpr jlong MAX_TEXT_PIXELS = 4096L * 4096L;

}  // namespace

JniPlatform::JniPlatform(JavaVM* vm, const char* className) : mVm(vm) {
    const JniThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    // Both early returns leave the method IDs null, and that is what turns the services off later:
    // they test their ID, not the class.
    if (env == nullptr) return;
    mClass = JniSupport::findClassGlobal(env, className);
    if (mClass == nullptr) return;
    auto find = [&](const char* name, const char* signature) {
        return JniSupport::findStaticMethod(env, mClass, name, signature);
    };
    mReadAsset = find("readAsset", "(Ljava/lang/String;)[B");
    mRenderText = find("renderText", "(Ljava/lang/String;Ljava/lang/String;FIIII)[I");
    mPreloadEffect = find("preloadEffect", "(Ljava/lang/String;)V");
    mPlayEffect = find("playEffect", "(Ljava/lang/String;ZFFF)I");
    mStopEffect = find("stopEffect", "(I)V");
    mPauseMusic = find("pauseMusic", "()V");
    mResumeMusic = find("resumeMusic", "()V");
    mFinishGame = find("finishGame", "()V");
}

JniPlatform::~JniPlatform() {
    if (mClass == nullptr) return;
    // The thread destroying the object may be one the VM does not know, so an environment is
    // obtained here as for a call. Without one the global reference is left alone.
    const JniThreadEnv threadEnv(mVm);
    if (JNIEnv* env = threadEnv.get()) env->DeleteGlobalRef(mClass);
}

std::optional<std::string> JniPlatform::readAsset(const std::string& path) {
    if (mReadAsset == nullptr) return std::nullopt;
    const JniThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env == nullptr) return std::nullopt;
    // Local references are declared after threadEnv throughout, so they are released before the
    // thread can be detached.
    const JniLocalRef name(env, JavaText::newString(env, path));
    if (JniSupport::clearedException(env) || name.get() == nullptr) return std::nullopt;
    const JniLocalRef result(env, env->CallStaticObjectMethod(mClass, mReadAsset, name.get()));
    if (JniSupport::clearedException(env) || result.get() == nullptr) return std::nullopt;
    auto bytes = static_cast<jbyteArray>(result.get());
    const jsize length = env->GetArrayLength(bytes);
    // An asset of zero bytes comes back as an empty string, which differs from the empty optional
    // of a missing one.
    std::string content(static_cast<size_t>(length), '\0');
    if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(content.data()));
    if (JniSupport::clearedException(env)) return std::nullopt;
    return content;
}

// Java answers with one int array: width, height, then the pixels row by row. The two leading
// values are read and checked on their own before memory is reserved for the rest.
std::optional<HostPlatform::TextImage> JniPlatform::renderText(const std::string& text, const std::string& font,
                                                               float size, int width, int height, int hAlign,
                                                               int vAlign) {
    if (mRenderText == nullptr) return std::nullopt;
    const JniThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env == nullptr) return std::nullopt;
    const JniLocalRef jtext(env, JavaText::newString(env, text));
    if (JniSupport::clearedException(env) || jtext.get() == nullptr) return std::nullopt;
    const JniLocalRef jfont(env, JavaText::newString(env, font));
    if (JniSupport::clearedException(env) || jfont.get() == nullptr) return std::nullopt;
    const JniLocalRef result(env, env->CallStaticObjectMethod(mClass, mRenderText, jtext.get(), jfont.get(),
                                                              static_cast<jfloat>(size), static_cast<jint>(width),
                                                              static_cast<jint>(height), static_cast<jint>(hAlign),
                                                              static_cast<jint>(vAlign)));
    if (JniSupport::clearedException(env) || result.get() == nullptr) return std::nullopt;
    auto ints = static_cast<jintArray>(result.get());
    const jsize length = env->GetArrayLength(ints);
    if (length < 2) return std::nullopt;
    jint head[2] = {0, 0};
    env->GetIntArrayRegion(ints, 0, 2, head);
    if (JniSupport::clearedException(env)) return std::nullopt;
    // Multiplied in 64 bits, because 65536 x 65536 would overflow a 32-bit int. A 3 x 2 picture
    // must come in an array of exactly 8 ints. The signs are tested separately, since -3 x -2 also
    // gives 6.
    const jlong pixels = static_cast<jlong>(head[0]) * static_cast<jlong>(head[1]);
    if (head[0] < 0 || head[1] < 0 || pixels > MAX_TEXT_PIXELS || length - 2 != pixels) return std::nullopt;
    TextImage image;
    image.width = head[0];
    image.height = head[1];
    image.argb.resize(static_cast<size_t>(pixels));
    // A picture without pixels, such as 0 x 0 in an array of 2 ints, is a valid answer and skips
    // the copy.
    if (pixels > 0) {
        // The count equals length - 2 by now, so it fits jsize and the copy stays within both
        // arrays. Java's signed ints are taken bit for bit as unsigned values, which keeps an
        // alpha above 127 intact.
        env->GetIntArrayRegion(ints, 2, static_cast<jsize>(pixels), reinterpret_cast<jint*>(image.argb.data()));
        if (JniSupport::clearedException(env)) return std::nullopt;
    }
    return image;
}

// The pointer chooses the form of the call, not the text: a pointer to an empty string still
// passes an argument. The caller must pair it with an ID whose signature matches, because the VM
// does not check the arguments.
void JniPlatform::callVoid(jmethodID method, const std::string* text) {
    if (method == nullptr) return;
    const JniThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env == nullptr) return;
    if (text == nullptr) {
        env->CallStaticVoidMethod(mClass, method);
    } else {
        const JniLocalRef jtext(env, JavaText::newString(env, *text));
        if (JniSupport::clearedException(env) || jtext.get() == nullptr) return;
        env->CallStaticVoidMethod(mClass, method, jtext.get());
    }
    JniSupport::clearedException(env);
}

void JniPlatform::preloadEffect(const std::string& path) { callVoid(mPreloadEffect, &path); }

// Each failure on the way gives -1, the interface's value for a sound that does not play.
int JniPlatform::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (mPlayEffect == nullptr) return -1;
    const JniThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env == nullptr) return -1;
    const JniLocalRef jpath(env, JavaText::newString(env, path));
    if (JniSupport::clearedException(env) || jpath.get() == nullptr) return -1;
    // These arguments go through a variadic call, where the compiler does not convert them to the
    // Java parameter types. The casts must therefore follow the signature given at the look-up,
    // (String, boolean, float, float, float).
    const jint id = env->CallStaticIntMethod(mClass, mPlayEffect, jpath.get(), loop ? JNI_TRUE : JNI_FALSE,
                                             static_cast<jfloat>(pitch), static_cast<jfloat>(pan),
                                             static_cast<jfloat>(gain));
    // After an exception the returned id means nothing, so it is dropped.
    if (JniSupport::clearedException(env)) return -1;
    return id;
}

// Written out because callVoid can pass only a string or nothing, and this method takes an int.
void JniPlatform::stopEffect(int id) {
    if (mStopEffect == nullptr) return;
    const JniThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env == nullptr) return;
    env->CallStaticVoidMethod(mClass, mStopEffect, static_cast<jint>(id));
    JniSupport::clearedException(env);
}

void JniPlatform::pauseMusic() { callVoid(mPauseMusic, nullptr); }

void JniPlatform::resumeMusic() { callVoid(mResumeMusic, nullptr); }

// Only tells the host to finish; a missing Java method makes it do nothing, and the caller is not
// told.
void JniPlatform::finishGame() { callVoid(mFinishGame, nullptr); }
