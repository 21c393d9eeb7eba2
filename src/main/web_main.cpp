// The game in a web page (see web/index.html): the browser backend of the engine, the writable
// directory /data in the browser's storage, the page's language, and the host's services as the
// page offers them. Every call the game makes to its host goes to the console as one JSON line.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "game/GameApplication.h"
#include "engine/Application.h"
#include "engine/FileKeyValueStore.h"
#include "engine/KeyValueStore.h"
#include "engine/Locale.h"
#include "engine/web/BrowserCalls.h"
#include "engine/web/WebLauncher.h"
#include "host/web/BrowserHostServices.h"
#include "host/DesktopHost.h"
#include "app/Host.h"
#include "game/NativeGame.h"
#include "daily/DailyDate.h"
#include "daily/DailyGenerator.h"
#include "daily/DailyKinds.h"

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

// The season file of a day's levels as this build makes them ("" for a bad date or kinds), for
// the page's tests to compare with the other platforms'. The text lives until the next call.
extern "C" const char* vorda_web_daily_season(const char* date, const char* kinds) {
    static std::string text;
    text.clear();
    const std::optional<DailyDate> day = DailyDate::parse(date != nullptr ? date : "");
    const std::optional<unsigned> kindSet = DailyKinds::parse(kinds != nullptr ? kinds : "");
    if (!day || !kindSet) return text.c_str();
    DailyGenerator generator(*day, *kindSet);
    while (generator.step()) {
    }
    if (generator.isFinished()) text = generator.seasonText();
    return text.c_str();
}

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
