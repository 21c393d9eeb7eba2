#include "host/phone/AndroidLog.h"

// The log library's write function. Weak, so that the phone library also links and loads where
// the platform's log library does not exist; its address is then null.
extern "C" int __android_log_write(int priority, const char* tag, const char* text) __attribute__((weak));

AndroidLog::AndroidLog() : mSink(__android_log_write) {}

bool AndroidLog::isAvailable() { return __android_log_write != nullptr; }

int AndroidLog::platformPriority(LogPriority priority) {
    // The platform's numbering: 3 debug, 4 info, 5 warning, 6 error.
    switch (priority) {
        case LogPriority::Debug: return 3;
        case LogPriority::Info: return 4;
        case LogPriority::Warning: return 5;
        case LogPriority::Error: return 6;
    }
    return 3;
}

void AndroidLog::write(LogPriority priority, const std::string& tag, const std::string& text) {
    if (mSink == nullptr) return;
    mSink(platformPriority(priority), tag.c_str(), text.c_str());
}
