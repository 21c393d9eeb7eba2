#pragma once

#include <memory>
#include <string>

#include "engine/Layer.h"
#include "engine/Scene.h"

// The level selection of a season, opened on a page.
// For now an empty scene: it stands where the full screen will be built.
class LevelSelectionLayer : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene(int season, int page);
    bool init(int season, int page);
    std::string className() const override { return "LevelSelectionLayer"; }
    int getSeason() const { return mSeason; }
    int getPage() const { return mPage; }

private:
    int mSeason = 0;
    int mPage = 0;
};
