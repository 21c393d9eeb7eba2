#pragma once

#include <memory>
#include <string>

#include "engine/Layer.h"
#include "engine/Scene.h"

// The season selection.
// For now an empty scene: it stands where the full screen will be built.
class SeasonSelectionLayer : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene(int season);
    bool init(int season);
    std::string className() const override { return "SeasonSelectionLayer"; }
    int getSeason() const { return mSeason; }

private:
    int mSeason = 0;
};
