#include "play/PlayLayer.h"

std::shared_ptr<engine::Scene> PlayLayer::scene(int season, int level) {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<PlayLayer>();
    if (layer->init(season, level)) scene->addChild(layer);
    return scene;
}

bool PlayLayer::init(int season, int level) {
    mSeason = season;
    mLevel = level;
    return true;
}
