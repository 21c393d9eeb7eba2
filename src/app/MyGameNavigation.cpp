#include "app/MyGame.h"

std::vector<std::unique_ptr<tSceneData>> MyGame::gSceneStack;

void MyGame::pushScene(const std::string& name, int season, int level) {
    gSceneStack.push_back(std::make_unique<tSceneData>(tSceneData{name, season, level}));
}

void MyGame::throwScene(const std::string& name) {
    if (gSceneStack.empty()) return;
    if (name.empty() || gSceneStack.back()->sceneName == name) gSceneStack.pop_back();
}
