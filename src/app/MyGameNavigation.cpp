#include "app/BackKeyHandler.h"
#include "app/MyGame.h"
#include "app/SceneTable.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "app/FSAlertLayer.h"

std::vector<std::unique_ptr<tSceneData>> MyGame::gSceneStack;

void MyGame::pushScene(const std::string& name, int season, int level) {
    gSceneStack.push_back(std::make_unique<tSceneData>(tSceneData{name, season, level}));
}

void MyGame::throwScene(const std::string& name) {
    if (gSceneStack.empty()) return;
    if (name.empty() || gSceneStack.back()->sceneName == name) gSceneStack.pop_back();
}

void MyGame::popScene(bool exitIfEmpty) {
    if (gSceneStack.empty()) {
        if (exitIfEmpty) doExit();
        return;
    }
    const std::unique_ptr<tSceneData> top = std::move(gSceneStack.back());
    gSceneStack.pop_back();

    // Rebuilt afresh, without a transition; a record of an unknown scene changes nothing.
    std::shared_ptr<engine::Scene> scene = SceneTable::rebuild(*top);
    if (scene) engine::SceneRunner::current().replaceScene(std::move(scene));
}

void MyGame::pressBackKey() {
    engine::Scene* scene = engine::SceneRunner::current().getRunningScene();
    if (scene != nullptr) {
        // What lies on top goes first: a dialog closes as its cancel (or only) button would. While a
        // toast shows, the key waits: the toast goes by itself, and the step it announces (the
        // return after a deletion) must not be overtaken.
        if (FSAlertLayer* dialog = FSAlertLayer::findTopmost(*scene)) {
            dialog->pressBack();
            return;
        }
        for (const auto& child : scene->getChildren()) {
            auto* handler = dynamic_cast<BackKeyHandler*>(child.get());
            if (handler != nullptr && handler->onBackKey()) return;
        }
    }
    if (isMainScene()) {
        showExitDlg();
    } else {
        popScene(false);
    }
}
