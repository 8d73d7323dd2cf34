/*
 * Turns polygons into trapezoids with a top-to-bottom sweep. Each non-horizontal side becomes an
 * edge stored top to bottom, with a sign for the way it originally ran. Vertex heights and
 * crossing heights become slab borders. In each slab the spanning edges are walked left to right,
 * and a trapezoid opens where the winding leaves zero and closes where it returns.
 */
#include "platform/polygon_tessellator.h"

#include <algorithm>
#include <utility>

namespace {

// Pixman's 16.16 fixed point overflows just past these limits.
pixman_fixed_t Fixed(double v) { return pixman_double_to_fixed(std::clamp(v, -32767.0, 32767.0)); }

struct Edge {
  double x1, y1, x2, y2;  // y1 < y2
  int direction;
  // Divides by the height, so horizontal sides must never become edges.
  double XAt(double y) const { return x1 + (x2 - x1) * (y - y1) / (y2 - y1); }
};

}  // namespace

std::vector<pixman_trapezoid_t> Trapezoids(const std::vector<PathPolygon>& subpaths) {
  std::vector<Edge> edges;
  std::vector<double> ys;
  for (const auto& poly : subpaths) {
    for (size_t i = 0; i < poly.size(); ++i) {
      // The modulo closes the polygon from its last point to its first.
      PathPoint a = poly[i], b = poly[(i + 1) % poly.size()];
      ys.push_back(a.y);
      if (a.y == b.y) continue;
      if (a.y < b.y)
        edges.push_back({a.x, a.y, b.x, b.y, 1});
      else
        edges.push_back({b.x, b.y, a.x, a.y, -1});
    }
  }
  // Crossing edges (a band wider than the image folds its path over) split the slabs too, so
  // that inside a slab the edges keep their left-to-right order.
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      double ya = std::max(edges[i].y1, edges[j].y1), yb = std::min(edges[i].y2, edges[j].y2);
      if (yb <= ya) continue;
      double d0 = edges[i].XAt(ya) - edges[j].XAt(ya), d1 = edges[i].XAt(yb) - edges[j].XAt(yb);
      // The gap shrinks linearly: d0 = -2, d1 = 6 over heights 0 to 8 gives 8 * -2 / -8 = 2.
      if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) ys.push_back(ya + (yb - ya) * d0 / (d0 - d1));
    }
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  std::vector<pixman_trapezoid_t> traps;
  std::vector<std::pair<double, const Edge*>> active;
  for (size_t s = 0; s + 1 < ys.size(); ++s) {
    // Edges may meet at a border, so their order is taken at mid-height.
    double top = ys[s], bottom = ys[s + 1], mid = (top + bottom) / 2;
    active.clear();
    for (const Edge& e : edges) {
      if (e.y1 <= top && e.y2 >= bottom) active.emplace_back(e.XAt(mid), &e);
    }
    std::sort(active.begin(), active.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    int winding = 0;
    const Edge* left = nullptr;
    for (const auto& [x, e] : active) {
      int before = winding;
      winding += e->direction;
      if (before == 0 && winding != 0) {
        left = e;
      } else if (before != 0 && winding == 0 && left) {
        pixman_trapezoid_t t;
        t.top = Fixed(top);
        t.bottom = Fixed(bottom);
        t.left.p1 = {Fixed(left->x1), Fixed(left->y1)};
        t.left.p2 = {Fixed(left->x2), Fixed(left->y2)};
        t.right.p1 = {Fixed(e->x1), Fixed(e->y1)};
        t.right.p2 = {Fixed(e->x2), Fixed(e->y2)};
        traps.push_back(t);
      }
    }
  }
  return traps;
}
