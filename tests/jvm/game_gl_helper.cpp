// Native methods of the JVM game test's TestContext: the offscreen GL ES 2 context that stands in
// for the phone's EGL surface on the test's GL thread. Test-only; the phone library knows nothing
// of it and draws into whatever the host made current.
#include <GLES2/gl2.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/egl/EglOffscreenContext.h"

namespace {

std::unique_ptr<engine::EglOffscreenContext>& context() {
    static std::unique_ptr<engine::EglOffscreenContext> instance;
    return instance;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_pelmora_game_vorda1_TestContext_create(JNIEnv*, jclass, jint width, jint height) {
    std::string error;
    context() = engine::EglOffscreenContext::create(width, height, error);
    return context() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_pelmora_game_vorda1_TestContext_replace(JNIEnv*, jclass) {
    std::string error;
    return context() && context()->replaceContext(error) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jintArray JNICALL Java_com_pelmora_game_vorda1_TestContext_readPixels(JNIEnv* env, jclass) {
    if (!context()) return nullptr;
    const int w = context()->width();
    const int h = context()->height();
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run from the bottom.
    std::vector<jint> argb(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = &rgba[static_cast<size_t>(h - 1 - y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = row + x * 4;
            argb[static_cast<size_t>(y) * w + x] =
                static_cast<jint>((0xffu << 24) | (static_cast<unsigned>(p[0]) << 16) |
                                  (static_cast<unsigned>(p[1]) << 8) | p[2]);
        }
    }
    jintArray result = env->NewIntArray(static_cast<jsize>(argb.size()));
    if (result == nullptr) return nullptr;
    env->SetIntArrayRegion(result, 0, static_cast<jsize>(argb.size()), argb.data());
    return result;
}

JNIEXPORT void JNICALL Java_com_pelmora_game_vorda1_TestContext_destroy(JNIEnv*, jclass) { context().reset(); }

}  // extern "C"
