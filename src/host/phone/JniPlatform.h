#pragma once

#include <jni.h>

#include "host/phone/HostPlatform.h"

// The phone host's platform services: the static methods of the Java class GamePlatform, found
// once when this object is made (in JNI_OnLoad) and held as global references. A missing class or
// method makes its service do nothing or answer nothing; no Java exception is left pending, and
// one the host throws counts as no answer.
class JniPlatform : public HostPlatform {
public:
    static constexpr const char* PLATFORM_CLASS = "com/pelmora/game/vorda1/GamePlatform";

    // The VM must outlive the platform. Looks the class up on the calling thread.
    explicit JniPlatform(JavaVM* vm, const char* className = PLATFORM_CLASS);
    ~JniPlatform() override;
    JniPlatform(const JniPlatform&) = delete;
    JniPlatform& operator=(const JniPlatform&) = delete;

    std::optional<std::string> readAsset(const std::string& path) override;
    std::optional<TextImage> renderText(const std::string& text, const std::string& font, float size, int width,
                                        int height, int hAlign, int vAlign) override;
    void preloadEffect(const std::string& path) override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void finishGame() override;

private:
    // A void method with one string argument, or without arguments when `text` is null.
    void callVoid(jmethodID method, const std::string* text);

    JavaVM* mVm;
    jclass mClass = nullptr;
    jmethodID mReadAsset = nullptr;
    jmethodID mRenderText = nullptr;
    jmethodID mPreloadEffect = nullptr;
    jmethodID mPlayEffect = nullptr;
    jmethodID mStopEffect = nullptr;
    jmethodID mPauseMusic = nullptr;
    jmethodID mResumeMusic = nullptr;
    jmethodID mFinishGame = nullptr;
};
