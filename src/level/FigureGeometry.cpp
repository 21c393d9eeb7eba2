/*
 * Answers distance, overlap, crossing and angle questions about segments between grid cells. Cells
 * become integer points first, so overlap and cross decide exactly, without rounding; only
 * lengths, distances and cosines use floating point.
 */
#include "level/FigureGeometry.h"

#include <algorithm>
#include <cmath>

#include "util/PortableMath.h"

namespace {

struct GridPoint {
    long x;
    long y;
};

GridPoint pointOf(int pos) { return {FigureGeometry::column(pos), FigureGeometry::row(pos)}; }

// Zero when o, a and b lie on one line; otherwise the sign tells on which side of the line o-a the
// point b lies.
long crossProduct(GridPoint o, GridPoint a, GridPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

long dotProduct(GridPoint o, GridPoint a, GridPoint b) {
    return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y);
}

}  // namespace

double FigureGeometry::distanceToSegment(int p, int a, int b) {
    const GridPoint pp = pointOf(p), pa = pointOf(a), pb = pointOf(b);
    const double dx = static_cast<double>(pb.x - pa.x), dy = static_cast<double>(pb.y - pa.y);
    const double lengthSq = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSq > 0.0) {
        // The position of the nearest point along a-b, 0 at a and 1 at b. Without the clamp the
        // distance would be to the endless line. When a equals b, t stays 0 and the distance is to
        // a.
        t = ((pp.x - pa.x) * dx + (pp.y - pa.y) * dy) / lengthSq;
        t = std::clamp(t, 0.0, 1.0);
    }
    const double cx = pa.x + t * dx - pp.x, cy = pa.y + t * dy - pp.y;
    return std::sqrt(cx * cx + cy * cy);
}

bool FigureGeometry::passesThrough(int p, int a, int b) {
    return distanceToSegment(p, a, b) < DOT_CLEARANCE;
}

bool FigureGeometry::overlap(int a, int b, int c, int d) {
    const GridPoint pa = pointOf(a), pb = pointOf(b), pc = pointOf(c), pd = pointOf(d);
    if (crossProduct(pa, pb, pc) != 0 || crossProduct(pa, pb, pd) != 0) return false;
    // On one line: project onto the line's direction and compare the two intervals.
    const long dx = pb.x - pa.x, dy = pb.y - pa.y;
    auto project = [&](GridPoint q) { return (q.x - pa.x) * dx + (q.y - pa.y) * dy; };
    const long s0 = 0, s1 = project(pb);
    const long t0 = std::min(project(pc), project(pd)), t1 = std::max(project(pc), project(pd));
    // For columns 0-4 and 2-6 of one row the projections are 0..16 and 8..24, which share 8.
    // Segments that only touch share 0.
    return std::min(s1, t1) - std::max(s0, t0) > 0;
}

bool FigureGeometry::cross(int a, int b, int c, int d) {
    const GridPoint pa = pointOf(a), pb = pointOf(b), pc = pointOf(c), pd = pointOf(d);
    const long d1 = crossProduct(pa, pb, pc), d2 = crossProduct(pa, pb, pd);
    const long d3 = crossProduct(pc, pd, pa), d4 = crossProduct(pc, pd, pb);
    // The strict signs exclude shared end points and touching.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double FigureGeometry::cosineAt(int o, int a, int b) {
    const GridPoint po = pointOf(o), pa = pointOf(a), pb = pointOf(b);
    const double dot = static_cast<double>(dotProduct(po, pa, pb));
    const double lengths = length(o, a) * length(o, b);
    if (lengths == 0.0) return 1.0;
    // Rounding can push the quotient slightly past 1.
    return std::clamp(dot / lengths, -1.0, 1.0);
}

double FigureGeometry::length(int a, int b) {
    const GridPoint pa = pointOf(a), pb = pointOf(b);
    return PortableMath::hypot(static_cast<double>(pb.x - pa.x), static_cast<double>(pb.y - pa.y));
}
