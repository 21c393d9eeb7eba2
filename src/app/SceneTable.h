#pragma once

#include <memory>

#include "app/tSceneData.h"
#include "engine/Scene.h"

// The scenes that the way back can rebuild, by the name their record carries.
class SceneTable {
public:
    SceneTable() = delete;

    // The scene a navigation record stands for, built afresh; null for a name no scene has.
    static std::shared_ptr<engine::Scene> rebuild(const tSceneData& record);
};
