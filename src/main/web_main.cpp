// The game in a web page (see web/index.html): the browser backend of the engine, the writable
// directory /data in the browser's storage, the page's language, and the host's services as the
// page offers them. Every call the game makes to its host goes to the console as one JSON line.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "engine/Application.h"
#include "engine/FileKeyValueStore.h"
#include "engine/KeyValueStore.h"
#include "engine/Locale.h"
#include "engine/web/BrowserCalls.h"
#include "engine/web/WebLauncher.h"
#include "host/BrowserHostServices.h"
#include "host/DesktopHost.h"
#include "host/Host.h"
#include "host/NativeGame.h"

namespace {
constexpr const char* DATA_DIR = "/data";

std::string pageLanguage() {
    char* text = vorda_web_language();
    std::string name = text != nullptr ? text : "";
    std::free(text);
    const std::string code = engine::Locale::languageOfLocaleName(name);
    return code.empty() ? "en" : code;
}
}  // namespace

int main() {
    const std::string language = pageLanguage();
    engine::Locale::setLanguageCode(language);
    engine::Application::setLanguageOverride(language);

    engine::KeyValueStore::install(std::make_unique<engine::FileKeyValueStore>(DATA_DIR));
    Host::install(std::make_unique<DesktopHost>([](const std::string& line) { vorda_web_emit(line.c_str()); },
                                                VORDA_VERSION_STRING, DesktopLinks{},
                                                BrowserHostServices::actions()));

    // The page outlives main(): the browser runs the frames after it returns.
    static GameApplication app;
    static engine::WebLauncher launcher(app, DATA_DIR);
    launcher.setBackKeyHandler(NativeGame::onBackKey);
    std::string error;
    if (!launcher.start(error)) {
        vorda_web_show_failure(error.c_str());
        return 1;
    }
    return 0;
}
