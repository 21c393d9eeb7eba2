#pragma once

#include <string>

// One record of the navigation stack: the scene to build again on the way back and its two
// arguments (a season and a level, or 0).
struct tSceneData {
    std::string sceneName;
    int season = 0;
    int level = 0;
};
