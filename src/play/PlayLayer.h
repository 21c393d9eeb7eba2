#pragma once

#include <memory>
#include <string>

#include "engine/Layer.h"
#include "engine/Scene.h"

// The play scene of one level.
// For now an empty scene: it stands where the full screen will be built.
class PlayLayer : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene(int season, int level);
    bool init(int season, int level);
    std::string className() const override { return "PlayLayer"; }
    int getSeason() const { return mSeason; }
    int getLevel() const { return mLevel; }

private:
    int mSeason = 0;
    int mLevel = 0;
};
