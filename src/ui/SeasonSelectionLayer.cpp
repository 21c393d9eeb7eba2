#include "ui/SeasonSelectionLayer.h"

std::shared_ptr<engine::Scene> SeasonSelectionLayer::scene(int season) {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<SeasonSelectionLayer>();
    if (layer->init(season)) scene->addChild(layer);
    return scene;
}

bool SeasonSelectionLayer::init(int season) {
    mSeason = season;
    return true;
}
