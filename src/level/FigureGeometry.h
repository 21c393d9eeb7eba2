#pragma once

#include "level/LevelGrid.h"

// Plane geometry of a level's figure, in grid units (one unit = the LevelGrid::CELL_SIZE design
// units between neighbouring cells). The readability checks and the level generator share it, so
// that a figure the generator builds is judged by the same measures as the checker applies.
class FigureGeometry {
public:
    // How close a line may come to the centre of a dot it does not end at before it reads as
    // passing through that dot: the radius of the dot's 30-unit picture, in grid units.
    static constexpr double DOT_CLEARANCE = 15.0 / LevelGrid::CELL_SIZE;

    static int column(int pos) { return pos % GRID_COLS; }
    static int row(int pos) { return pos / GRID_COLS; }

    // Distance from the centre of cell p to the segment between the centres of cells a and b.
    static double distanceToSegment(int p, int a, int b);
    // True when the segment a-b comes closer than DOT_CLEARANCE to the centre of cell p.
    static bool passesThrough(int p, int a, int b);
    // True when the segments a-b and c-d lie on one straight line and share a stretch of positive
    // length (touching at a single end point is no overlap).
    static bool overlap(int a, int b, int c, int d);
    // True when the segments a-b and c-d cross at a point inside both (not at an end point).
    static bool cross(int a, int b, int c, int d);
    // Cosine of the angle between the rays from cell o towards cells a and b; 1 when either ray
    // has no length. Angles are compared through their cosines: an arc cosine's last bit differs
    // between C libraries, and the generator's choices must not.
    static double cosineAt(int o, int a, int b);
    // Length of the segment a-b in grid units.
    static double length(int a, int b);
};
