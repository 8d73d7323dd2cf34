// The path data of vector drawing: "M x y L x y ... Z" with absolute and relative moves and
// lines, read into polygons.
#pragma once

#include <string_view>
#include <vector>

struct PathPoint {
  double x, y;
};
using PathPolygon = std::vector<PathPoint>;

// Appends one polygon per subpath; false for data it cannot read.
bool ParsePathData(std::string_view data, std::vector<PathPolygon>* subpaths);
