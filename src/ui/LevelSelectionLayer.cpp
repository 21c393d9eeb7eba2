#include "ui/LevelSelectionLayer.h"

std::shared_ptr<engine::Scene> LevelSelectionLayer::scene(int season, int page) {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<LevelSelectionLayer>();
    if (layer->init(season, page)) scene->addChild(layer);
    return scene;
}

bool LevelSelectionLayer::init(int season, int page) {
    mSeason = season;
    mPage = page;
    return true;
}
