// Polygons cut into the trapezoids that pixman fills anti-aliased.
#pragma once

#include <pixman.h>

#include <vector>

#include "platform/path_data.h"

// Splits the polygons into horizontal slabs at every vertex and pairs edges by the non-zero
// winding rule: each pair is one trapezoid.
std::vector<pixman_trapezoid_t> Trapezoids(const std::vector<PathPolygon>& subpaths);
