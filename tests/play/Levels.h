#pragma once

// Small levels for the play-scene tests. Dots are numbered in cell order, as stored levels are.

#include "PlayFixture.h"

namespace levels {

// Normal line 0-1 and a two-way double line 1-2 (three passes).
inline tLevelText normalAndDouble() {
    return {{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 32}},
            {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_DOUBLE, 1, 2, STATUS_BOTH_WAYS}},
            {0, 1, 2, 1}};
}

// Normal dot 0, yellow dots 1 and 2 joined by a two-way warp line, normal dot 3; lines 0-1, 2-3.
inline tLevelText twoWayWarp(int warpStatus = STATUS_BOTH_WAYS) {
    return {{{0, DOT_NORMAL, 28}, {1, DOT_WARP, 30}, {2, DOT_WARP, 32}, {3, DOT_NORMAL, 34}},
            {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS},
             {LINE_WARP, 1, 2, warpStatus},
             {LINE_NORMAL, 2, 3, STATUS_BOTH_WAYS}},
            {0, 1, 3}};
}

// Normal dot 0, green dot 1, normal dot 2; line 0-1 and a direction line 1->2 pointing backwards.
inline tLevelText greenFlip() {
    return {{{0, DOT_NORMAL, 28}, {1, DOT_TRIGGER_DIR, 30}, {2, DOT_NORMAL, 32}},
            {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_DIRECTION, 1, 2, STATUS_BACKWARD}},
            {0, 1, 2}};
}

// Red dot 0 (cell 32) with an O line to 1 (cell 56) and an X line to 2 (cell 60), normal dot 3
// (cell 84) joined to 0, and a normal line 1-2.
inline tLevelText redSwap() {
    return {{{0, DOT_TRIGGER_PATH, 32}, {1, DOT_NORMAL, 56}, {2, DOT_NORMAL, 60}, {3, DOT_NORMAL, 84}},
            {{LINE_OX, 0, 1, STATUS_PATH_O},
             {LINE_OX, 0, 2, STATUS_PATH_X},
             {LINE_NORMAL, 3, 0, STATUS_BOTH_WAYS},
             {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS}},
            {3, 0, 2, 1}};
}

// A triangle of normal lines between dots 0, 1 and 2 (cells 28, 32, 80): three passes.
inline tLevelText triangle() {
    return {{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
            {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS},
             {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS},
             {LINE_NORMAL, 2, 0, STATUS_BOTH_WAYS}},
            {0, 1, 2, 0}};
}

inline std::vector<tLevelText> repeat(const tLevelText& level, int count) {
    return std::vector<tLevelText>(static_cast<size_t>(count), level);
}

}  // namespace levels
