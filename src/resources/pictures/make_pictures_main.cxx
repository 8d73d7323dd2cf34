// Draws the program's own pictures: the About banner, the button images and the menu and toolbar
// icons, in two colour schemes. The first scheme's banner, buttons and 16-pixel icons are the
// built-in set (committed beside this file and embedded at build time); each scheme at every
// toolbar size also becomes a theme archive for gfx/. The Convert button's picture is also the
// program's icon for desktops, drawn at each size they ask for (--desktop-icons, run by the
// build). A contact sheet shows them all for review.
//
//   make_pictures <pictures folder> <gfx folder> [contact sheet .png]
//   make_pictures --desktop-icons <folder> <size>...
//
// Icons are designed on a 16-unit grid and scaled to each size, with outlines and box edges kept
// on whole pixels so that the small sizes stay crisp.

#include "platform/drawing.h"
#include "platform/fonts.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Turns small drawing functions into finished picture files. A drawing function builds polygons in
// grid units, a Painter scales them to path text and fills them on its canvas, and main encodes
// the canvas as PNG or BMP and stores it loose or in a zip. Gradients pass their colours and pixel
// rows to the pixel filter through the global gGradient, so drawing has to stay on one thread.
// Later fills cover earlier ones, which makes the order of calls inside a drawing function part of
// the design.
constexpr double kPi = 3.14159265358979323846;

// Colours are written 0xRRGGBB here and packed for the canvas (0xAABBGGRR) by Rgb.
uint32_t Rgb(uint32_t rgb, int alpha = 255) {
  // Swaps red and blue: 0x2D7FF9 splits into 2D, 7F and F9 and comes back as 0xFFF97F2D at the
  // default alpha. The alpha must lie in 0..255, as it is shifted into the top byte unmasked.
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return (static_cast<uint32_t>(alpha) << 24) | (b << 16) | (g << 8) | r;
}

// The entries of kSchemes are filled by position, so a field added or moved here needs the same
// change in each of them. The colours carry no alpha and must go through Rgb before they reach a
// canvas.
struct Scheme {
  // Becomes the file name of the scheme's zip, while displayName is written into its theme.cfg.
  const char* key;
  const char* displayName;
  uint32_t paperTop, paperBottom, paperEdge, fold;
  uint32_t folderBack, folderFrontTop, folderFrontBottom, folderEdge;
  uint32_t accent, accentLight, accentDark;
  uint32_t positive, positiveLight, positiveDark;
  uint32_t negative, negativeLight, negativeDark;
  uint32_t metal, metalLight, metalDark;
  uint32_t gold, goldDark;
  uint32_t ink;
  uint32_t bannerLeft, bannerRight;
};

// The order matters: main takes entry 0 as the built-in set. WriteContactSheet sizes its sheet for
// two schemes, so a third needs a taller sheet.
const Scheme kSchemes[] = {
    {"handdrawn", "Daylight",
     0xFFFFFF, 0xE8EEF5, 0x6E7D8F, 0xC5D0DC,
     0xE39B1B, 0xFFD166, 0xF6B133, 0xB97708,
     0x2D7FF9, 0x6AA8FF, 0x1A5BC4,
     0x2FB344, 0x6BD47A, 0x1C8530,
     0xE5484D, 0xFF7B7F, 0xAD2429,
     0x8491A3, 0xC3CDD9, 0x4E5A6B,
     0xFFC83D, 0xC98A00,
     0x3A4656,
     0x123E8C, 0x2D7FF9},
    {"dusk", "Dusk",
     0xFFFDF8, 0xF0E9DD, 0x857A69, 0xD6CBB8,
     0x5B6B9A, 0x9AAAD8, 0x7587BE, 0x3C4A75,
     0x8A5CF6, 0xB595FF, 0x5F33C9,
     0x12B5A0, 0x5ADCC9, 0x0B7D6F,
     0xEE4F7B, 0xFF86A6, 0xB32653,
     0x6E7691, 0xB3B9CC, 0x404862,
     0xFFB627, 0xC47F00,
     0x3B3550,
     0x2A1B5C, 0x8A5CF6},
};

struct Pt {
  double x, y;
};
using Poly = std::vector<Pt>;

// Shoelace sum, used for its sign as well as its size. The square (0,0), (1,0), (1,1), (0,1) gives
// 2 / 2 = 1: positive means clockwise on a screen whose y grows downwards. The modulo joins the
// last point back to the first.
double SignedArea(const Poly& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Pt& u = p[i];
    const Pt& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

// A set of polygons filled with the non-zero rule: outlines all wind one way, holes the other,
// so overlapping pieces unite and holes cut.
struct Shape {
  std::vector<Poly> polys;
  Shape& Add(Poly p, bool hole = false) {
    // Fewer than three points enclose nothing, so such a polygon is dropped without an error.
    if (p.size() < 3) return *this;
    // Outlines end up with positive area and holes with negative, whatever order the caller listed
    // the points in. Without this, two overlapping outlines wound opposite ways would cancel out
    // where they meet.
    if ((SignedArea(p) < 0) != hole) std::reverse(p.begin(), p.end());
    polys.push_back(std::move(p));
    return *this;
  }
  // Gives every polygon of the other shape the same role, so a hole inside it would turn into an
  // outline. Pass shapes made of outlines alone, as Segment returns.
  Shape& Add(const Shape& other, bool hole = false) {
    for (const Poly& p : other.polys) Add(p, hole);
    return *this;
  }
};

// Drawing in grid units on one canvas of size x size pixels.
struct Painter {
  // Borrowed, not owned: the CanvasPtr behind it must outlive the painter.
  Canvas* canvas;
  // Chooses outline widths and the simpler designs for small icons. It is separate from s, which
  // does the scaling; the banner uses one size with two scales.
  int size;
  double s;  // pixels per grid unit

  double Px(double v) const { return v * s; }
  // Moves a grid position to the nearest pixel edge and returns it in grid units. At 24 pixels s
  // is 1.5, so 2.5 becomes 3.75 pixels, rounds to 4 and comes back as about 2.667.
  double Snap(double v) const { return std::round(v * s) / s; }
  // Outline width in grid units: one pixel at 16 and 24, growing gently above.
  double Line() const {
    // The widths are chosen in pixels and divided by s, because callers subtract them from grid
    // sizes. At 32 pixels that is 1.5 / 2 = 0.75 units. Sizes without a case grow in proportion
    // but stay at one pixel or more.
    switch (size) {
      case 16: case 24: return 1 / s;
      case 32: return 1.5 / s;
      case 48: return 2 / s;
      case 64: return 2.5 / s;
      default: return std::max(1.0, size / 16.0 * 0.6) / s;
    }
  }

  // Writes each polygon as a closed subpath in pixels. At scale 2 the point (2.5, 0.5) opens one
  // as "M5.000 1.000 ". All polygons go into one string so that a single fill sees their windings
  // together, which is what lets holes cut.
  std::string PathData(const Shape& shape) const {
    std::string d;
    char buf[64];
    for (const Poly& p : shape.polys) {
      for (size_t i = 0; i < p.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%c%.3f %.3f ", i == 0 ? 'M' : 'L', Px(p[i].x), Px(p[i].y));
        d += buf;
      }
      d += "Z ";
    }
    return d;
  }

  void Fill(const Shape& shape, uint32_t color) const { FillPath(*canvas, PathData(shape), color); }

  // A vertical gradient from top to bottom (grid rows y0..y1), laid over what is there.
  void Gradient(const Shape& shape, uint32_t top, uint32_t bottom, double y0, double y1) const;
};

// The gradient filter needs its colours outside the call, as filters are plain functions.
struct GradientState {
  // Packed colours as Rgb returns them, not 0xRRGGBB.
  uint32_t top, bottom;
  // Rows in pixels, already scaled by Painter::Gradient, since the filter is given pixel rows.
  double y0, y1;
} gGradient;

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// Runs for a mask pixel (source) and the canvas pixel under it (target). Of the mask just the
// alpha counts, as the shape's coverage; the colour comes from gGradient.
uint32_t GradientFilter(int, int y, uint32_t source, uint32_t target) {
  const double a = Channel(source, 24) / 255.0;
  // Outside the shape the canvas stays as it is. Leaving here also keeps outA above zero for the
  // division below.
  if (a <= 0) return target;
  // Measures from the pixel's centre, hence the 0.5. The lower bound on the height avoids dividing
  // by zero when both rows are equal, and the clamp extends the end colours beyond them.
  double t = (y + 0.5 - gGradient.y0) / std::max(1e-6, gGradient.y1 - gGradient.y0);
  t = std::clamp(t, 0.0, 1.0);
  const double ta = Channel(target, 24) / 255.0;
  // Source-over blending with colours not multiplied by alpha, which is why v is divided by outA.
  // With a = 0.5 over a transparent pixel, outA is 0.5 and v = g * 0.5 / 0.5 = g, so soft edges
  // keep their full colour instead of darkening.
  const double outA = a + ta * (1 - a);
  uint32_t out = static_cast<uint32_t>(std::lround(outA * 255)) << 24;
  for (int shift : {0, 8, 16}) {
    const double g = Channel(gGradient.top, shift) * (1 - t) + Channel(gGradient.bottom, shift) * t;
    const double v = (g * a + Channel(target, shift) * ta * (1 - a)) / outA;
    out |= static_cast<uint32_t>(std::clamp<long>(std::lround(v), 0, 255)) << shift;
  }
  return out;
}

void Painter::Gradient(const Shape& shape, uint32_t top, uint32_t bottom, double y0, double y1) const {
  // The mask is as large as the canvas and laid at (0, 0), so the row the filter receives means
  // the same on both.
  CanvasPtr mask = CreateCanvas(CanvasWidth(*canvas), CanvasHeight(*canvas));
  FillPath(*mask, PathData(shape), Rgb(0xFFFFFF));
  // Must be set before the draw call below, which reads it through GradientFilter. The next
  // gradient overwrites it.
  gGradient = {top, bottom, Px(y0), Px(y1)};
  DrawCanvasFiltered(*canvas, *mask, 0, 0, 255, GradientFilter);
}

// ---- shapes, in grid units ----

Poly Ellipse(double cx, double cy, double rx, double ry, int steps = 48) {
  // With 48 steps the corners lie 7.5 degrees apart. At a radius of 32 pixels the straight edges
  // stray from the true curve by about 0.07 pixel.
  Poly p;
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * kPi * i / steps;
    p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return p;
}
Poly Circle(double cx, double cy, double r) { return Ellipse(cx, cy, r, r); }

Poly RoundRect(double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side so that the corner arcs cannot cross. w and h must
  // not be negative, because std::clamp needs a lower bound no greater than the upper one; mind
  // this when insetting small boxes.
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  // Plain boxes get exactly four points, which keeps bars and dashes on the pixel edges their
  // callers chose.
  if (r <= 0.01) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  Poly p;
  // Arc centres in the order top right, bottom right, bottom left, top left. Corner c sweeps from
  // -90 + 90c degrees through a quarter turn in 15-degree steps, so corner 0 runs from straight up
  // to the right and the outline proceeds clockwise.
  const Pt corners[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= 6; ++i) {
      const double a = (-90 + 90 * c + 15 * i) * kPi / 180;
      p.push_back({corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)});
    }
  }
  return p;
}

// A thick straight segment with square (butt) or round ends.
Shape Segment(Pt a, Pt b, double w, bool round = true) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The minimum avoids dividing by zero when both ends coincide. The offsets are then zero, the
  // rectangle collapses, and round ends still leave a dot.
  const double len = std::max(1e-9, std::hypot(dx, dy));
  // Half the width, at right angles to the segment. The rectangle's corners are the two ends moved
  // by this offset to either side.
  const double nx = -dy / len * w / 2, ny = dx / len * w / 2;
  Shape s;
  s.Add({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
  if (round) {
    // The discs overlap the rectangle; Shape::Add winds them all the same way, so they merge into
    // one rounded bar.
    s.Add(Circle(a.x, a.y, w / 2));
    s.Add(Circle(b.x, b.y, w / 2));
  }
  return s;
}

Shape Polyline(const std::vector<Pt>& pts, double w, bool round = true) {
  Shape s;
  // Neighbouring segments share a point, and their round ends fill the notch at the bend; with
  // round off, bends stay open on the outer side. Writing i + 1 < size() also handles an empty
  // list, where size() - 1 would wrap round.
  for (size_t i = 0; i + 1 < pts.size(); ++i) s.Add(Segment(pts[i], pts[i + 1], w, round));
  return s;
}

// A band along a circular arc from angle a0 to a1 (degrees, clockwise on screen from 3 o'clock).
Poly ArcBand(double cx, double cy, double r, double w, double a0, double a1) {
  // One outline: along the outer edge from a0 to a1, then back along the inner edge, which leaves
  // flat ends. Angles may pass 360, as DrawHelp does. Keep w below 2 * r or the inner edge crosses
  // the centre.
  Poly p;
  const int steps = 32;
  for (int i = 0; i <= steps; ++i) {
    const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
    p.push_back({cx + (r + w / 2) * std::cos(a), cy + (r + w / 2) * std::sin(a)});
  }
  for (int i = steps; i >= 0; --i) {
    const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
    p.push_back({cx + (r - w / 2) * std::cos(a), cy + (r - w / 2) * std::sin(a)});
  }
  return p;
}

// Even points take the outer radius and odd ones the inner, 180 / points degrees apart. The
// default rotation of -90 puts the first tip at the top.
Poly Star(double cx, double cy, double outer, double inner, int points, double rotation = -90) {
  Poly p;
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 ? inner : outer;
    const double a = (rotation + 180.0 * i / points) * kPi / 180;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

// Moves every edge of a convex polygon inwards by d.
Poly InsetConvex(const Poly& in, double d) {
  // Works on a copy wound to positive area, so the normals below point inwards for input in either
  // order. Each result corner is where the two neighbouring edges cross after both have moved by
  // d. d must stay below the distance at which the polygon shrinks to nothing.
  Poly p = in;
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  const size_t n = p.size();
  Poly out;
  for (size_t i = 0; i < n; ++i) {
    const Pt& a0 = p[(i + n - 1) % n];
    const Pt& a1 = p[i];
    const Pt& b1 = p[(i + 1) % n];
    auto normal = [&](Pt u, Pt v) {
      // Divides by the edge length, so two equal points in a row are not allowed.
      const double len = std::hypot(v.x - u.x, v.y - u.y);
      return Pt{-(v.y - u.y) / len, (v.x - u.x) / len};
    };
    // Positive area in y-down screen coordinates winds clockwise; its inner normal is (-dy, dx).
    const Pt n1 = normal(a0, a1), n2 = normal(a1, b1);
    // Each moved edge is kept as a point (p1, p2) and a direction (d1, d2) for the crossing below.
    const Pt p1{a0.x + n1.x * d, a0.y + n1.y * d}, d1{a1.x - a0.x, a1.y - a0.y};
    const Pt p2{a1.x + n2.x * d, a1.y + n2.y * d}, d2{b1.x - a1.x, b1.y - a1.y};
    const double den = d1.x * d2.y - d1.y * d2.x;
    // The two edges run in line and have no single crossing, so the corner simply moves inwards
    // along the first edge's normal.
    if (std::fabs(den) < 1e-9) {
      out.push_back({a1.x + n1.x * d, a1.y + n1.y * d});
      continue;
    }
    // Solves for the crossing along the first edge. For a square of side 10 with d = 1, the corner
    // (0, 0) has p1 = (1, 10), d1 = (0, -10), p2 = (0, 1) and d2 = (10, 0). den is 100 and t is
    // 0.9, which gives (1, 1).
    const double t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / den;
    out.push_back({p1.x + d1.x * t, p1.y + d1.y * t});
  }
  return out;
}

// ---- building blocks ----

// A body with a darker outline and a gradient inside; shape(inset) gives the outline at inset 0.
void Body(const Painter& p, const std::function<Shape(double)>& shape, uint32_t edge, uint32_t top, uint32_t bottom,
          double y0, double y1) {
  // Fills the whole outline in the edge colour and then covers all but a rim one line wide. The
  // callback must inset its outline by the distance it is given, in grid units, or the rim comes
  // out uneven.
  p.Fill(shape(0), Rgb(edge));
  p.Gradient(shape(p.Line()), Rgb(top), Rgb(bottom), y0, y1);
}

// The page: a sheet with a folded top-right corner, in the box (x, y, w, h).
void Page(const Painter& p, const Scheme& c, double x, double y, double w, double h, bool lines = false) {
  // Position and size are snapped separately so that both sides fall on pixel edges. At 16 pixels
  // the box (2.5, 0.5, 11, 15) becomes (3, 1, 11, 15).
  x = p.Snap(x);
  y = p.Snap(y);
  w = p.Snap(w);
  h = p.Snap(h);
  // Size of the folded corner, in whole pixels: a width of 11 at 16 pixels gives 4.18, rounded to
  // 4.
  const double f = std::round(w * 0.38 * p.s) / p.s;
  // The corner is cut off rather than notched, which keeps the sheet convex as InsetConvex
  // requires.
  const Poly sheet = {{x, y}, {x + w - f, y}, {x + w, y + f}, {x + w, y + h}, {x, y + h}};
  Body(p, [&](double d) { return Shape().Add(InsetConvex(sheet, d)); }, c.paperEdge, c.paperTop, c.paperBottom, y,
       y + h);
  // The fold is painted over the finished sheet, first in the edge colour and then smaller in its
  // own, so its rim continues the outline of the page.
  const Poly fold = {{x + w - f, y}, {x + w - f, y + f}, {x + w, y + f}};
  p.Fill(Shape().Add(fold), Rgb(c.paperEdge));
  p.Fill(Shape().Add(InsetConvex(fold, p.Line() * 0.9)), Rgb(c.fold));
  if (lines) {
    const double l = p.Line();
    Shape rows;
    // Margins grow with the outline width, so the text rows keep clear of it at each size.
    const double x0 = x + 2.2 * l + 0.6, x1 = x + w - 2.2 * l - 0.6;
    const int count = h > 11 ? 4 : 3;
    for (int i = 0; i < count; ++i) {
      // Rows are spread over the space below the fold and then snapped. For DrawAdd at 16 pixels
      // the page snaps to y = 1, h = 14 and f = 4, which gives 6.2, 8.1, 10 and 11.9, so the rows
      // land on 6, 8, 10 and 12 with a gap between them.
      const double ry = p.Snap(y + f + 1.2 + i * (h - f - 2.4) / count);
      // The last row is cut to 60 percent, like the end of a paragraph.
      rows.Add(RoundRect(x0, ry, (i == count - 1 ? (x1 - x0) * 0.6 : x1 - x0), std::max(l, 1.0), 0));
    }
    p.Fill(rows, Rgb(c.accent, 200));
  }
}

// The folder: back with a tab, and a front flap.
void Folder(const Painter& p, const Scheme& c, double x, double y, double w, double h) {
  x = p.Snap(x);
  y = p.Snap(y);
  w = p.Snap(w);
  h = p.Snap(h);
  const double tabW = p.Snap(w * 0.42), tabH = p.Snap(std::max(2.0, h * 0.2));
  const double r = std::max(0.6, w / 14);
  // Tab and back are two boxes, the tab twice as tall as it shows so that it runs into the back.
  // Insetting pulls them apart by 2d: at 16 pixels, with tabH 2 and d 1, the tab ends at y + 3
  // just where the back begins. A shorter tab would leave a gap there.
  auto back = [&](double d) {
    return Shape()
        .Add(RoundRect(x + d, y + d, tabW - 2 * d, tabH * 2 - 2 * d, r))
        .Add(RoundRect(x + d, y + tabH + d, w - 2 * d, h - tabH - 2 * d, r));
  };
  p.Fill(back(0), Rgb(c.folderEdge));
  p.Fill(back(p.Line()), Rgb(c.folderBack));
  // The front flap starts a little below the top of the back, which leaves a strip of the darker
  // back in view.
  const double fy = p.Snap(y + tabH + h * 0.18);
  auto front = [&](double d) { return Shape().Add(RoundRect(x + d, fy + d, w - 2 * d, y + h - fy - 2 * d, r)); };
  Body(p, front, c.folderEdge, c.folderFrontTop, c.folderFrontBottom, fy, y + h);
}

// A round badge with a light ring that separates it from what lies below.
void Badge(const Painter& p, double cx, double cy, double r, uint32_t light, uint32_t dark, uint32_t ring = 0xFFFFFF) {
  // Three discs, largest first: the ring reaches one line beyond r, the dark disc shows as a rim,
  // and the gradient covers the rest. Space around a badge must therefore allow for r plus one
  // line.
  p.Fill(Shape().Add(Circle(cx, cy, r + p.Line())), Rgb(ring));
  p.Fill(Shape().Add(Circle(cx, cy, r)), Rgb(dark));
  p.Gradient(Shape().Add(Circle(cx, cy, r - p.Line() * 0.8)), Rgb(light), Rgb(dark), cy - r, cy + r);
}

// Signs drawn inside badges and discs, centred on (cx, cy) with half-size r.
Shape PlusSign(double cx, double cy, double r, double w) {
  // Both bars wind the same way, so the square where they cross stays filled.
  return Shape()
      .Add(Segment({cx - r, cy}, {cx + r, cy}, w, false))
      .Add(Segment({cx, cy - r}, {cx, cy + r}, w, false));
}

Shape Arrow(Pt from, Pt to, double w, double head) {
  // The two points must differ, as the direction is divided by their distance, and they should lie
  // further apart than head or the shaft runs backwards.
  const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len;
  const Pt base{to.x - ux * head, to.y - uy * head};
  // The shaft reaches 0.2 units into the head so that no seam shows between them. For the arrow in
  // DrawUpdates, from y = 3.3 to 10.6 with head 3.3, the head starts at 7.3, the shaft ends at 7.5
  // and the tip lies at 10.75.
  Shape s = Segment(from, {base.x + ux * 0.2, base.y + uy * 0.2}, w, false);
  s.Add(Poly{{to.x + ux * 0.15, to.y + uy * 0.15},
             {base.x - uy * head * 0.95, base.y + ux * head * 0.95},
             {base.x + uy * head * 0.95, base.y - ux * head * 0.95}});
  return s;
}

// A disc holding a sign, as Help, About, Error and Updates use.
void Disc(const Painter& p, uint32_t light, uint32_t base, uint32_t dark) {
  // Radius 7.5 round (8, 8) covers 0.5 to 15.5, the same rows the gradient runs over, and leaves
  // half a unit free at the canvas edge.
  p.Fill(Shape().Add(Circle(8, 8, 7.5)), Rgb(dark));
  p.Gradient(Shape().Add(Circle(8, 8, 7.5 - p.Line())), Rgb(light), Rgb(base), 0.5, 15.5);
}

// ---- the icons ----

using IconDraw = void (*)(const Painter&, const Scheme&);

void DrawNew(const Painter& p, const Scheme& c) {
  Page(p, c, 2.5, 0.5, 11, 15);
  if (p.size <= 16) {
    // A sparkle on whole pixels: a cross with tapered arms.
    Shape spark;
    spark.Add(Star(10.5, 11.5, 4, 1.2, 4));
    // The white star goes down first and larger, to part the sparkle from the page. The golden
    // ones follow in shrinking order.
    p.Fill(Shape().Add(Star(10.5, 11.5, 5, 1.9, 4)), Rgb(0xFFFFFF));
    p.Fill(spark, Rgb(c.goldDark));
    p.Fill(Shape().Add(Star(10.5, 11.5, 2.2, 0.7, 4)), Rgb(c.gold));
    return;
  }
  p.Fill(Shape().Add(Star(10.4, 11, 4.7, 1.6, 4)), Rgb(0xFFFFFF));
  p.Fill(Shape().Add(Star(10.4, 11, 3.8, 1.15, 4)), Rgb(c.goldDark));
  // The inner radius shrinks by less than the outer one; taking the same amount from both would
  // leave the waist of the star too thin.
  p.Fill(Shape().Add(Star(10.4, 11, 3.8 - p.Line() * 1.3, 1.15 - p.Line() * 0.35, 4)), Rgb(c.gold));
}

enum class Sign { Plus, Right, Down, Up };

// Signs for the round badges above 24 pixels; smaller icons get theirs from CornerSign directly.
// Arrow heads are nearly as long as r, and the ends pass r by 0.3.
Shape SignShape(Sign sign, double cx, double cy, double r, double w) {
  switch (sign) {
    case Sign::Plus: return PlusSign(cx, cy, r, w);
    case Sign::Right: return Arrow({cx - r, cy}, {cx + r + 0.3, cy}, w, r * 0.95);
    case Sign::Down: return Arrow({cx, cy - r - 0.3}, {cx, cy + r + 0.3}, w, r * 0.95);
    case Sign::Up: return Arrow({cx, cy + r + 0.3}, {cx, cy - r - 0.3}, w, r * 0.95);
  }
  return {};
}

// The small mark in the lower right corner that says what happens to the thing drawn: a disc
// with a white sign from 24 pixels on; at 16 pixels a disc is too small to read, so the sign
// stands alone on a white halo.
// A one-pixel white halo round a shape drawn on whole pixels: the shape moved one pixel each way.
void Halo(const Painter& p, const Shape& mark) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      Shape moved;
      // Takes a copy of each polygon, because the caller fills the unmoved mark on top afterwards.
      // The offsets are divided by s to turn one pixel into grid units.
      for (Poly poly : mark.polys) {
        for (Pt& q : poly) q = {q.x + dx / p.s, q.y + dy / p.s};
        moved.Add(poly);
      }
      p.Fill(moved, Rgb(0xFFFFFF));
    }
  }
}

// Up to 24 pixels cx, cy and light are ignored: the mark has a fixed place in pixels and one flat
// colour. From 32 pixels they position and colour the badge.
void CornerSign(const Painter& p, Sign sign, double cx, double cy, uint32_t light, uint32_t base, uint32_t dark) {
  if (p.size <= 24) {
    // Drawn on whole pixels with 45-degree arrow heads: centre c, bar thickness t, arm length l.
    const bool small = p.size <= 16;
    // An odd bar thickness needs a centre on a half pixel to keep its edges whole. At 16 pixels
    // the plus has a bar from 9 to 15 across and 11 to 13 down; at 24 it runs from 13 to 22 across
    // and 16 to 19 down.
    const double c = small ? 12 : 17.5, t = small ? 2 : 3, l = small ? 3 : 4.5;
    const double u = 1 / p.s;  // one pixel in grid units
    auto box = [&](double x, double y, double w, double h) { return RoundRect(x * u, y * u, w * u, h * u, 0); };
    auto tri = [&](Pt a, Pt b, Pt d) { return Poly{{a.x * u, a.y * u}, {b.x * u, b.y * u}, {d.x * u, d.y * u}}; };
    // Equal half width and length give the head its 45-degree slopes. The arrow shafts run half a
    // pixel into the head so that the two parts join.
    const double h = l + 0.5;  // half the head's width, and its length
    Shape mark;
    switch (sign) {
      case Sign::Plus:
        mark.Add(box(c - l, c - t / 2, 2 * l, t)).Add(box(c - t / 2, c - l, t, 2 * l));
        break;
      case Sign::Right:
        mark.Add(box(c - l - 1, c - t / 2, l + 1.5, t)).Add(tri({c, c - h}, {c + h, c}, {c, c + h}));
        break;
      case Sign::Down:
        mark.Add(box(c - t / 2, c - l - 1, t, l + 1.5)).Add(tri({c - h, c}, {c + h, c}, {c, c + h}));
        break;
      case Sign::Up:
        mark.Add(box(c - t / 2, c - 0.5, t, l + 1)).Add(tri({c - h, c}, {c, c - h}, {c + h, c}));
        break;
    }
    // The halo has to come first, since it also paints white where the mark itself goes.
    Halo(p, mark);
    p.Fill(mark, Rgb(sign == Sign::Plus ? base : dark));
    return;
  }
  Badge(p, cx, cy, 3.9, light, dark);
  p.Fill(SignShape(sign, cx, cy, sign == Sign::Plus ? 2.2 : 2.1, std::max(1.3, p.Line() * 1.3)), Rgb(0xFFFFFF));
}

void DrawAdd(const Painter& p, const Scheme& c) {
  Page(p, c, 1.5, 0.5, 10, 13.5, true);
  CornerSign(p, Sign::Plus, 11.8, 11.8, c.positiveLight, c.positive, c.positiveDark);
}

void DrawInFiles(const Painter& p, const Scheme& c) {
  // The rear page is drawn first so that the front one, lower and to the left, covers part of it.
  Page(p, c, 4.5, 0.5, 10, 12.5);
  Page(p, c, 1.5, 3, 10, 12.5, true);
  CornerSign(p, Sign::Plus, 12, 12, c.positiveLight, c.positive, c.positiveDark);
}

void DrawInFolder(const Painter& p, const Scheme& c) {
  Folder(p, c, 0.5, 1.5, 14, 12);
  CornerSign(p, Sign::Plus, 12, 12, c.positiveLight, c.positive, c.positiveDark);
}

void DrawOutFolder(const Painter& p, const Scheme& c) {
  Folder(p, c, 0.5, 1.5, 14, 12);
  CornerSign(p, Sign::Right, 12, 12, c.accentLight, c.accent, c.accentDark);
}

void DrawFavFolder(const Painter& p, const Scheme& c) {
  Folder(p, c, 0.5, 1.5, 14, 12);
  const double l = p.Line();
  const double r = 4.6, cy = 11;
  // Small sizes use fixed radii and a halo in whole pixels. Larger ones nest three stars whose
  // radii differ by the outline width.
  if (p.size <= 24) {
    const Shape star = Shape().Add(Star(11.5, 11.2, 4.6, 2.2, 5));
    Halo(p, star);
    p.Fill(star, Rgb(c.goldDark));
    p.Fill(Shape().Add(Star(11.5, 11.2, 3.2, 1.5, 5)), Rgb(c.gold));
    return;
  }
  p.Fill(Shape().Add(Star(11.2, cy, r, r * 0.45, 5)), Rgb(0xFFFFFF));
  p.Fill(Shape().Add(Star(11.2, cy, r - l, (r - l) * 0.45, 5)), Rgb(c.goldDark));
  // Keeping the inner radius at 0.45 of the outer in all three stars makes them the same form at
  // different scales, so the rims follow the points evenly.
  p.Fill(Shape().Add(Star(11.2, cy, r - 2 * l, (r - 2 * l) * 0.45, 5)), Rgb(c.gold));
}

// A cog with trapezoid teeth and a hole, centred on (cx, cy).
Shape Cog(double cx, double cy, double r, double inset, int teeth) {
  Poly outline;
  // The inset pulls tooth tops and valleys inwards, while the hole below grows by the same amount.
  // A second, inset cog laid over the first thus leaves a rim on the outside and round the hole.
  // For r = 7.6 and inset 1 the radii are 6.6, about 4.47 and 3.28.
  const double rOut = r - inset, rIn = r * 0.72 - inset;
  const double pitch = 2 * kPi / teeth;
  auto at = [&](double a, double rr) { outline.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)}); };
  for (int k = 0; k < teeth; ++k) {
    const double base = k * pitch - kPi / 2;
    // One tooth in fractions of its pitch: a valley from 0 to 0.42, drawn with four points to look
    // round, a flank up to 0.54, a flat top to 0.88 and a flank down to the next valley at 1.
    for (int j = 0; j <= 3; ++j) at(base + pitch * 0.42 * j / 3, rIn);
    at(base + pitch * 0.54, rOut);
    at(base + pitch * 0.88, rOut);
  }
  Shape s;
  s.Add(outline);
  // Added as a hole so that whatever lies below shows through the middle.
  s.Add(Circle(cx, cy, r * 0.3 + inset), true);
  return s;
}

void DrawPreferences(const Painter& p, const Scheme& c) {
  p.Fill(Cog(8, 8, 7.6, 0, 8), Rgb(c.metalDark));
  p.Gradient(Cog(8, 8, 7.6, p.Line(), 8), Rgb(c.metalLight), Rgb(c.metal), 0.5, 15.5);
}

void DrawOutFormat(const Painter& p, const Scheme& c) {
  Page(p, c, 1.5, 0.5, 10, 13.5, true);
  // A white disc slightly larger than the cog parts it from the page and shows between the teeth.
  p.Fill(Shape().Add(Circle(11.5, 11.5, 4.6)), Rgb(0xFFFFFF));
  p.Fill(Cog(11.5, 11.5, 4.2, 0, 7), Rgb(c.metalDark));
  p.Gradient(Cog(11.5, 11.5, 4.2, p.Line() * 0.9, 7), Rgb(c.metalLight), Rgb(c.metal), 7.3, 15.7);
}

void DrawImportExport(const Painter& p, const Scheme& c, bool import) {
  Page(p, c, 1.5, 0.5, 10, 13.5, true);
  if (import) {
    CornerSign(p, Sign::Down, 11.8, 11.8, c.positiveLight, c.positive, c.positiveDark);
  } else {
    CornerSign(p, Sign::Up, 11.8, 11.8, c.accentLight, c.accent, c.accentDark);
  }
}
void DrawImportFiles(const Painter& p, const Scheme& c) { DrawImportExport(p, c, true); }
void DrawExportFiles(const Painter& p, const Scheme& c) { DrawImportExport(p, c, false); }

void DrawExit(const Painter& p, const Scheme& c) {
  // A door frame open on the right, and an arrow leaving through it.
  const double l = p.Line();
  auto frame = [&](double d) { return Shape().Add(RoundRect(p.Snap(1.5) + d, p.Snap(1) + d, p.Snap(9) - 2 * d, p.Snap(14) - 2 * d, 1.2)); };
  Body(p, frame, c.metalDark, c.metalLight, c.metal, 1, 15);
  // Drawn narrower at the hinge's far side to look ajar. The four corners must stay convex for
  // InsetConvex, so check that when moving one.
  const Poly door = {{p.Snap(3), p.Snap(2.6)}, {8.6, 4.2}, {8.6, 14.2}, {p.Snap(3), p.Snap(13.4)}};
  p.Fill(Shape().Add(door), Rgb(c.metalDark));
  p.Gradient(Shape().Add(InsetConvex(door, l * 0.9)), Rgb(c.paperTop), Rgb(c.paperBottom), 2.6, 14);
  p.Fill(Shape().Add(Circle(7.3, 8.6, std::max(0.55, l * 0.7))), Rgb(c.metalDark));
  const double w = std::max(2.0, l * 2.2);
  // The white arrow is the halo of the red one: wider by one line on each side and longer at both
  // ends, so it has to be painted first.
  p.Fill(Arrow({6.3, 8}, {15.6, 8}, w + 2 * l, 4.2), Rgb(0xFFFFFF));
  p.Fill(Arrow({7.3, 8}, {14.9, 8}, w, 3.6), Rgb(c.negative));
}

void DrawCopy(const Painter& p, const Scheme& c) {
  Page(p, c, 0.5, 0.5, 10, 12.5, true);
  Page(p, c, 5.5, 3, 10, 12.5, true);
}

void DrawDelete(const Painter& p, const Scheme& c) {
  const double w = 3.6;
  Shape cross = Segment({3, 3}, {13, 13}, w).Add(Segment({13, 3}, {3, 13}, w));
  p.Fill(cross, Rgb(c.negativeDark));
  // Narrowing the bar by two lines also shrinks its round ends, so the dark rim has the same width
  // all the way round. At 16 pixels 3.6 becomes 1.6.
  const double in = w - 2 * p.Line();
  p.Gradient(Segment({3, 3}, {13, 13}, in).Add(Segment({13, 3}, {3, 13}, in)), Rgb(c.negativeLight), Rgb(c.negative),
             1, 15);
}

void DrawSelectAll(const Painter& p, const Scheme& c) {
  const double l = p.Line();
  // Dashes along the edge of a box: the selection marquee.
  Shape dashes;
  const double x0 = p.Snap(0.5), y0 = p.Snap(0.5), x1 = p.Snap(15.5), y1 = p.Snap(15.5);
  const double dash = 2.5, gap = 1.5;
  // A dash starts every 4 units. At 16 pixels the box runs from 1 to 16 and the dashes start at 1,
  // 5, 9 and 13; std::min cuts one that would pass the corner.
  for (double t = x0; t < x1; t += dash + gap) {
    const double e = std::min(t + dash, x1);
    dashes.Add(RoundRect(t, y0, e - t, l, 0)).Add(RoundRect(t, y1 - l, e - t, l, 0));
  }
  // The upright sides start one period down and stop above the bottom line, because the horizontal
  // dashes already cover those corners.
  for (double t = y0 + dash + gap; t < y1 - l; t += dash + gap) {
    const double e = std::min(t + dash, y1 - l);
    dashes.Add(RoundRect(x0, t, l, e - t, 0)).Add(RoundRect(x1 - l, t, l, e - t, 0));
  }
  p.Fill(dashes, Rgb(c.accentDark));
  // Rows of a list, every one chosen.
  for (int i = 0; i < 3; ++i) {
    const double ry = p.Snap(3 + i * 3.6);
    auto row = [&](double d) { return Shape().Add(RoundRect(p.Snap(3) + d, ry + d, p.Snap(10) - 2 * d, p.Snap(2.6) - 2 * d, 0.5)); };
    Body(p, row, c.accentDark, c.accentLight, c.accent, ry, ry + 2.6);
  }
}

// Two arrows chasing each other round a circle.
Shape CycleArrows(double cx, double cy, double r, double w, double head) {
  Shape s;
  // The arcs run from 200 to 320 and from 20 to 140 degrees, half a turn apart. The 60 degrees
  // left between them hold the arrow heads.
  for (double start : {200.0, 20.0}) {
    const double end = start + 120;
    s.Add(ArcBand(cx, cy, r, w, start, end));
    const double a = end * kPi / 180;
    // The tip lies 0.55 radians, about 31.5 degrees, past the end of the arc and on the same
    // circle, so the head follows the curve instead of pointing straight off it.
    const Pt tip{cx + r * std::cos(a + 0.55), cy + r * std::sin(a + 0.55)};
    const Pt baseMid{cx + r * std::cos(a), cy + r * std::sin(a)};
    const Pt radial{std::cos(a), std::sin(a)};
    s.Add(Poly{{baseMid.x + radial.x * head, baseMid.y + radial.y * head},
               tip,
               {baseMid.x - radial.x * head, baseMid.y - radial.y * head}});
  }
  return s;
}

void DrawConvert(const Painter& p, const Scheme& c) {
  const double l = p.Line();
  // Both layers use the same arcs and tips. The dark one has a wider band and head, which leaves a
  // rim along the sides that narrows towards each tip.
  p.Fill(CycleArrows(8, 8, 5.2, 2.6 + 2 * l, 2.9 + l * 1.4), Rgb(c.positiveDark));
  p.Gradient(CycleArrows(8, 8, 5.2, 2.6, 2.9), Rgb(c.positiveLight), Rgb(c.positive), 1, 15);
}

void DrawError(const Painter& p, const Scheme& c) {
  Disc(p, c.negativeLight, c.negative, c.negativeDark);
  p.Fill(Segment({8, 4.2}, {8, 9}, 2.2), Rgb(0xFFFFFF));
  p.Fill(Shape().Add(Circle(8, 12, 1.25)), Rgb(0xFFFFFF));
}

void DrawCustomConverter(const Painter& p, const Scheme& c) {
  const double l = p.Line();
  // The handle starts inside the lens circle, 5.2 units from its centre against a radius of 5.8,
  // and is drawn first so that the lens hides that end.
  p.Fill(Segment({10.2, 10.2}, {14.4, 14.4}, 3.4), Rgb(c.metalDark));
  p.Fill(Segment({10.6, 10.6}, {14.2, 14.2}, 3.4 - 2 * l), Rgb(c.metal));
  p.Fill(Shape().Add(Circle(6.5, 6.5, 5.8)), Rgb(c.metalDark));
  p.Fill(Shape().Add(Circle(6.5, 6.5, 5.8 - l)), Rgb(c.metalLight));
  p.Gradient(Shape().Add(Circle(6.5, 6.5, 5.8 - 2.2 * l)), Rgb(0xFFFFFF), Rgb(c.accentLight), 1, 12);
  // A glint on the upper left of the glass: angles grow clockwise from 3 o'clock, so 200 to 260
  // lies between left and top.
  p.Fill(Shape().Add(ArcBand(6.5, 6.5, 3.4, std::max(0.9, l), 200, 260)), Rgb(0xFFFFFF, 230));
}

void DrawHelp(const Painter& p, const Scheme& c) {
  Disc(p, c.accentLight, c.accent, c.accentDark);
  const double w = 2.1;
  Shape q;
  // The hook of the question mark starts at the left, passes over the top and ends 35 degrees
  // below the right-hand side, which is 395.
  q.Add(ArcBand(8, 6.1, 2.3, w, 180, 395));
  const double a = 395 * kPi / 180;
  // Starts exactly where the arc ends, at about (9.88, 7.42), and leads back to the middle. The
  // round ends hide the joints.
  q.Add(Segment({8 + 2.3 * std::cos(a), 6.1 + 2.3 * std::sin(a)}, {8, 8.6}, w));
  q.Add(Segment({8, 8.6}, {8, 9.4}, w));
  q.Add(Circle(8, 12.3, 1.2));
  p.Fill(q, Rgb(0xFFFFFF));
}

void DrawAbout(const Painter& p, const Scheme& c) {
  Disc(p, c.accentLight, c.accent, c.accentDark);
  p.Fill(Shape().Add(Circle(8, 4.4, 1.25)), Rgb(0xFFFFFF));
  p.Fill(Segment({8, 7.3}, {8, 11.9}, 2.2), Rgb(0xFFFFFF));
}

void DrawEmail(const Painter& p, const Scheme& c) {
  const double x = p.Snap(0.5), y = p.Snap(2.5), w = p.Snap(15), h = p.Snap(11);
  auto body = [&](double d) { return Shape().Add(RoundRect(x + d, y + d, w - 2 * d, h - 2 * d, 1.2)); };
  Body(p, body, c.paperEdge, c.paperTop, c.paperBottom, y, y + h);
  const double l = p.Line();
  // The flap's fold runs from the top corners to the middle, starting just inside the outline so
  // that it does not paint over the rim.
  p.Fill(Polyline({{x + 1.2 * l, y + 1.2 * l}, {8, y + 6.2}, {x + w - 1.2 * l, y + 1.2 * l}}, std::max(1.0, l * 1.2)),
         Rgb(c.accent));
  p.Fill(Polyline({{x + 1.4 * l, y + h - 1.4 * l}, {5.6, y + 5.2}}, l * 0.9), Rgb(c.paperEdge, 150));
  p.Fill(Polyline({{x + w - 1.4 * l, y + h - 1.4 * l}, {10.4, y + 5.2}}, l * 0.9), Rgb(c.paperEdge, 150));
}

void DrawWeb(const Painter& p, const Scheme& c) {
  Disc(p, c.accentLight, c.accent, c.accentDark);
  // Never thinner than one pixel, as a finer line would fade into the disc.
  const double l = std::max(1.0 / p.s, p.Line() * 0.9);
  Shape grid;
  // An ellipse with a smaller one cut out leaves the curved meridian. The straight lines added
  // next still show inside the cut, because their winding brings the sum there back above zero.
  grid.Add(Ellipse(8, 8, 3.1 + l / 2, 7.5)).Add(Ellipse(8, 8, 3.1 - l / 2, 7.5 - l), true);
  grid.Add(Segment({8, 1}, {8, 15}, l, false));
  grid.Add(Segment({0.9, 8}, {15.1, 8}, l, false));
  grid.Add(Segment({2.2, 4.6}, {13.8, 4.6}, l, false));
  grid.Add(Segment({2.2, 11.4}, {13.8, 11.4}, l, false));
  // Keep the lines inside the disc.
  CanvasPtr layer = CreateCanvas(p.size, p.size);
  // Same size and scale as the icon's painter, so pixels of layer, mask and icon correspond one to
  // one.
  Painter lp{layer.get(), p.size, p.s};
  lp.Fill(grid, Rgb(0xFFFFFF, 215));
  CanvasPtr mask = CreateCanvas(p.size, p.size);
  Painter mp{mask.get(), p.size, p.s};
  mp.Fill(Shape().Add(Circle(8, 8, 7.5 - p.Line())), Rgb(0xFFFFFF));
  for (int yy = 0; yy < p.size; ++yy) {
    for (int xx = 0; xx < p.size; ++xx) {
      const uint32_t px = GetCanvasPixel(*layer, xx, yy);
      const uint32_t m = GetCanvasPixel(*mask, xx, yy) >> 24;
      // The line's alpha is scaled by the disc's coverage: 215 under a half-covered edge pixel
      // (128) becomes 107. Lines fade out along the rim this way instead of ending in steps.
      const uint32_t a = (px >> 24) * m / 255;
      if (a) FillBox(*p.canvas, xx, yy, 1, 1, (px & 0xFFFFFF) | (a << 24));
    }
  }
}

void DrawUpdates(const Painter& p, const Scheme& c) {
  Disc(p, c.positiveLight, c.positive, c.positiveDark);
  p.Fill(Arrow({8, 3.3}, {8, 10.6}, 2.2, 3.3), Rgb(0xFFFFFF));
  p.Fill(Segment({4.4, 12.4}, {11.6, 12.4}, 1.6), Rgb(0xFFFFFF));
}

// One entry feeds theme.cfg, the file names and the contact sheet, so adding an icon takes a
// drawing function and a line in kIcons.
struct IconDef {
  const char* name;   // key of the theme's [Icons] section
  const char* file;   // entry name stem
  IconDraw draw;
};

// The order here is that of the lines in theme.cfg and the columns of the contact sheet.
const IconDef kIcons[] = {
    {"New", "new", DrawNew},
    {"Add", "add", DrawAdd},
    {"InFiles", "infiles", DrawInFiles},
    {"InFolder", "infolder", DrawInFolder},
    {"OutFolder", "outfolder", DrawOutFolder},
    {"OutFormat", "outformat", DrawOutFormat},
    {"FavFolder", "favfolder", DrawFavFolder},
    {"ImportFiles", "importfiles", DrawImportFiles},
    {"ExportFiles", "exportfiles", DrawExportFiles},
    {"Exit", "exit", DrawExit},
    {"Copy", "copy", DrawCopy},
    {"Delete", "delete", DrawDelete},
    {"SelectAll", "selectall", DrawSelectAll},
    {"Convert", "convert", DrawConvert},
    {"Error", "error", DrawError},
    {"Preferences", "preferences", DrawPreferences},
    {"CustomConverter", "customconverter", DrawCustomConverter},
    {"Help", "help", DrawHelp},
    {"Email", "email", DrawEmail},
    {"Web", "web", DrawWeb},
    {"Updates", "updates", DrawUpdates},
    {"About", "about", DrawAbout},
};

// A new size wants a look at Painter::Line, which has a case for each of these, and at
// WriteContactSheet, which adds the same numbers up by hand for its row step.
constexpr int kSizes[] = {16, 24, 32, 48, 64};

CanvasPtr DrawIcon(const IconDef& icon, const Scheme& scheme, int size) {
  CanvasPtr canvas = CreateCanvas(size, size);
  // Divides by 16.0 to keep the fraction: 24 pixels give a scale of 1.5, where whole-number
  // division would give 1.
  Painter p{canvas.get(), size, size / 16.0};
  icon.draw(p, scheme);
  return canvas;
}

// ---- button images ----

// The Convert button: the cycle arrows of the Convert command round a picture. It is also the
// program's icon for desktops, drawn at each size they ask for.
CanvasPtr DrawConvertButton(const Scheme& c, int size) {
  CanvasPtr canvas = CreateCanvas(size, size);
  Painter p{canvas.get(), size, size / 16.0};
  const double l = p.Line();
  // The picture: a card with a sky, a sun and two hills.
  double px = 4.6, py = 4.9, pw = 6.8, ph = 6.2;
  if (size < 48) {
    // A card of a few pixels stays crisp only with its edges on whole pixels.
    px = p.Snap(px);
    py = p.Snap(py);
    pw = p.Snap(pw);
    ph = p.Snap(ph);
  }
  auto frame = [&](double d) { return Shape().Add(RoundRect(px + d, py + d, pw - 2 * d, ph - 2 * d, 0.9)); };
  Body(p, frame, c.paperEdge, c.paperTop, c.paperBottom, py, py + ph);
  CanvasPtr scene = CreateCanvas(size, size);
  Painter sp{scene.get(), size, p.s};
  const double ix = px + 1.7 * l, iy = py + 1.7 * l, iw = pw - 3.4 * l, ih = ph - 3.4 * l;
  sp.Gradient(Shape().Add(RoundRect(ix, iy, iw, ih, 0.4)), Rgb(c.accentLight), Rgb(0xFFFFFF), iy, iy + ih);
  sp.Fill(Shape().Add(Circle(ix + iw * 0.74, iy + ih * 0.3, 0.85)), Rgb(c.gold));
  Shape hills;
  hills.Add(Poly{{ix, iy + ih}, {ix, iy + ih * 0.72}, {ix + iw * 0.32, iy + ih * 0.42}, {ix + iw * 0.62, iy + ih}});
  hills.Add(Poly{{ix + iw * 0.38, iy + ih}, {ix + iw * 0.7, iy + ih * 0.55}, {ix + iw, iy + ih * 0.8}, {ix + iw, iy + ih}});
  sp.Fill(hills, Rgb(c.positive));
  DrawCanvas(*canvas, *scene, 0, 0, 255, DrawMode::Blend);
  // The arrows round it.
  p.Fill(CycleArrows(8, 8, 6.3, 1.9 + 2 * l, 2.2 + 1.4 * l), Rgb(c.positiveDark));
  p.Gradient(CycleArrows(8, 8, 6.3, 1.9, 2.2), Rgb(c.positiveLight), Rgb(c.positive), 1, 15);
  return canvas;
}

// Like DrawIcon, but takes the drawing function itself, so a button needs no entry in kIcons.
CanvasPtr DrawButtonFromIcon(IconDraw draw, const Scheme& c, int size) {
  CanvasPtr canvas = CreateCanvas(size, size);
  Painter p{canvas.get(), size, size / 16.0};
  draw(p, c);
  return canvas;
}

// ---- banner ----

CanvasPtr DrawBanner(const Scheme& c) {
  const int w = 360, h = 40;
  // Starts opaque, since Bmp24 drops the alpha channel when it stores the banner.
  CanvasPtr canvas = CreateCanvas(w, h, Rgb(0xFFFFFF));
  // A horizontal sweep from the dark to the bright accent.
  for (int x = 0; x < w; ++x) {
    // The exponent brightens the sweep early: halfway across, t is already about 0.57. Dividing by
    // w - 1 makes the first and last columns hit the two colours exactly.
    const double t = std::pow(x / double(w - 1), 0.8);
    uint32_t rgb = 0;
    for (int shift : {0, 8, 16}) {
      const double v = ((c.bannerLeft >> shift) & 0xFF) * (1 - t) + ((c.bannerRight >> shift) & 0xFF) * t;
      // Mixes the channels while they are still in 0xRRGGBB order; Rgb repacks the result for the
      // canvas just below.
      rgb |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    FillBox(*canvas, x, 0, 1, h, Rgb(rgb));
  }
  // Faint facets: the glint in the name.
  Painter p{canvas.get(), 40, 2.5};
  for (int i = 0; i < 7; ++i) {
    const double x0 = 60 + i * 17.0;
    p.Fill(Shape().Add(Poly{{x0, -1}, {x0 + 9, -1}, {x0 + 3, 17}, {x0 - 6, 17}}), Rgb(0xFFFFFF, 10 + i * 3));
  }
  // The mark: a four-point glint on a rounded tile.
  Painter m{canvas.get(), 40, 2.0};
  auto tile = [&](double d) { return Shape().Add(RoundRect(2.5 + d, 2.5 + d, 15 - 2 * d, 15 - 2 * d, 3.5)); };
  m.Fill(tile(0), Rgb(0xFFFFFF, 90));
  m.Gradient(tile(1), Rgb(0xFFFFFF), Rgb(0xE3ECFA), 3, 17.5);
  m.Fill(Shape().Add(Star(10, 10, 5.6, 1.5, 4)), Rgb(c.accent));
  m.Fill(Shape().Add(Star(13.2, 5.8, 1.9, 0.55, 4)), Rgb(c.gold));
  // If the font cannot be loaded, the banner is still made, without this line of text. GetFont is
  // called only after a successful load into the same slot.
  if (LoadFont(0, "Liberation Sans", 17, kFontBold)) {
    DrawVectorText(*canvas, *GetFont(0), 46, 2, "Glintrove", Rgb(0xFFFFFF));
  }
  if (LoadFont(1, "Liberation Sans", 8, 0)) {
    DrawVectorText(*canvas, *GetFont(1), 47, 24, "ICO batch converter", Rgb(0xFFFFFF, 210));
  }
  return canvas;
}

// ---- files ----

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Replaces an existing file but does not create folders. After a failed open the write does
  // nothing, and the single check at the end returns false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<uint8_t> Png(const Canvas& canvas) {
  std::vector<uint8_t> png;
  // Ends the whole program on failure, so callers can use the result unchecked. Files written
  // before that point stay on disk.
  if (!EncodeCanvasPng(canvas, &png)) {
    std::fprintf(stderr, "PNG encoding failed\n");
    std::exit(1);
  }
  return png;
}

// Lowest byte first, as BMP requires: 40 in four bytes is appended as 28 00 00 00. bytes may be at
// most 4, the width of v.
void PutLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 24 bits, bottom-up, no palette: the banner's format.
std::vector<uint8_t> Bmp24(const Canvas& canvas) {
  const int w = CanvasWidth(canvas), h = CanvasHeight(canvas);
  // Rows are padded to a multiple of four bytes. The banner's 360 * 3 = 1080 fits already, while a
  // width of 5 would need 15 bytes and get 16.
  const uint32_t stride = (w * 3 + 3) & ~3u;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  // The header is a sequence without gaps, so the order and width of these calls are the format.
  // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header; for the
  // banner the file comes to 54 + 1080 * 40 = 43254 bytes.
  PutLe(b, 54 + stride * h, 4);
  PutLe(b, 0, 4);
  PutLe(b, 54, 4);
  PutLe(b, 40, 4);
  PutLe(b, w, 4);
  PutLe(b, h, 4);
  PutLe(b, 1, 2);
  PutLe(b, 24, 2);
  PutLe(b, 0, 4);
  PutLe(b, stride * h, 4);
  PutLe(b, 3780, 4);
  PutLe(b, 3780, 4);
  PutLe(b, 0, 4);
  PutLe(b, 0, 4);
  // The positive height written above announces the bottom row first, hence the downward loop.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t px = GetCanvasPixel(canvas, x, y);  // 0xAABBGGRR, opaque
      // BMP stores blue, green, red, and blue is the third byte of the packed pixel. The alpha is
      // left out.
      b.push_back(static_cast<uint8_t>(px >> 16));
      b.push_back(static_cast<uint8_t>(px >> 8));
      b.push_back(static_cast<uint8_t>(px));
    }
    for (uint32_t pad = w * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

struct ArchiveFile {
  std::string name;
  std::vector<uint8_t> data;
};

// Stores the files in the order given, under their bare names. The writer is freed on both ways
// out, and each entry as soon as its data is written.
bool WriteZip(const std::string& path, const std::vector<ArchiveFile>& files) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) {
    archive_write_free(a);
    return false;
  }
  for (const ArchiveFile& f : files) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, f.name.c_str());
    // The size belongs to the entry's header, so it must be set before archive_write_header.
    archive_entry_set_size(e, static_cast<la_int64_t>(f.data.size()));
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_mtime(e, 1767225600, 0);  // fixed, so regenerating changes nothing
    archive_write_header(a, e);
    archive_write_data(a, f.data.data(), f.data.size());
    archive_entry_free(e);
  }
  // Closing finishes the archive's directory on disk. It is done apart from the freeing so that
  // its result can be returned.
  const bool ok = archive_write_close(a) == ARCHIVE_OK;
  archive_write_free(a);
  return ok;
}

std::vector<uint8_t> ThemeConfig(const Scheme& c) {
  std::string cfg = "[Theme]\r\nName=" + std::string(c.displayName) + "\r\n\r\n[Buttons]\r\n";
  // These names must match the entries main puts into the archive.
  cfg += "Convert=button_convert.png\r\nInFiles=button_infiles.png\r\nInFolder=button_infolder.png\r\n\r\n[Icons]\r\n";
  // Icon values are stems without size or extension: New=new covers new_16.png up to new_64.png in
  // the same archive.
  for (const IconDef& icon : kIcons) cfg += std::string(icon.name) + "=" + icon.file + "\r\n";
  return {cfg.begin(), cfg.end()};
}

// ---- contact sheet ----

// Copies a canvas enlarged by a whole factor without smoothing, so single pixels can be judged.
void DrawZoomed(Canvas& target, const Canvas& source, int x, int y, int zoom) {
  // Each source pixel becomes a box of zoom by zoom: with zoom 4, pixel (3, 2) fills 4 by 4 pixels
  // from (12, 8).
  CanvasPtr big = CreateCanvas(CanvasWidth(source) * zoom, CanvasHeight(source) * zoom);
  for (int yy = 0; yy < CanvasHeight(source); ++yy) {
    for (int xx = 0; xx < CanvasWidth(source); ++xx) {
      const uint32_t px = GetCanvasPixel(source, xx, yy);
      if (px >> 24) FillBox(*big, xx * zoom, yy * zoom, zoom, zoom, px);
    }
  }
  // The box fills blend, so a second pass over a transparent canvas gives the pixel itself.
  DrawCanvas(target, *big, x, y, 255, DrawMode::Blend);
}

void WriteContactSheet(const std::string& path) {
  const int columns = static_cast<int>(std::size(kIcons));
  const int cell = 70;
  const int rowsPerScheme = 7;  // 16 zoomed x4, then 16, 24, 32, 48, 64, and a dark row at 16/32
  const int width = 20 + columns * cell, height = 20 + 2 * (rowsPerScheme * 72 + 150) + 60;
  CanvasPtr sheet = CreateCanvas(width, height, Rgb(0xF4F5F7));
  int y = 10;
  for (const Scheme& scheme : kSchemes) {
    for (int i = 0; i < columns; ++i) {
      const int x = 10 + i * cell;
      CanvasPtr small = DrawIcon(kIcons[i], scheme, 16);
      DrawZoomed(*sheet, *small, x, y, 4);
      int yy = y + 70;
      for (int size : kSizes) {
        CanvasPtr icon = DrawIcon(kIcons[i], scheme, size);
        DrawCanvas(*sheet, *icon, x, yy, 255, DrawMode::Blend);
        yy += size + 6;
      }
      FillBox(*sheet, x - 2, yy, cell - 4, 40, Rgb(0x2B2D31));
      CanvasPtr i16 = DrawIcon(kIcons[i], scheme, 16);
      CanvasPtr i32 = DrawIcon(kIcons[i], scheme, 32);
      DrawCanvas(*sheet, *i16, x + 2, yy + 12, 255, DrawMode::Blend);
      DrawCanvas(*sheet, *i32, x + 26, yy + 4, 255, DrawMode::Blend);
    }
    y += 70 + (16 + 24 + 32 + 48 + 64 + 30) + 60;
    CanvasPtr convert = DrawConvertButton(scheme, 64);
    DrawCanvas(*sheet, *convert, 10, y, 255, DrawMode::Blend);
    CanvasPtr files = DrawButtonFromIcon(DrawInFiles, scheme, 48);
    DrawCanvas(*sheet, *files, 90, y + 8, 255, DrawMode::Blend);
    CanvasPtr folder = DrawButtonFromIcon(DrawInFolder, scheme, 48);
    DrawCanvas(*sheet, *folder, 150, y + 8, 255, DrawMode::Blend);
    CanvasPtr banner = DrawBanner(scheme);
    DrawCanvas(*sheet, *banner, 220, y + 12, 255, DrawMode::Blend);
    DrawZoomed(*sheet, *convert, 700, y - 10, 2);
    y += 150;
  }
  WriteFile(path, Png(*sheet));
}

// The program's icon for desktops: <folder>/<size>/glintrove.png for each size.
int WriteDesktopIcons(const std::string& folder, char** sizes, int count) {
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    const int size = std::atoi(sizes[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "make_pictures: bad icon size %s\n", sizes[i]);
      return 2;
    }
    const std::string dir = folder + "/" + std::to_string(size);
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    ok &= WriteFile(dir + "/glintrove.png", Png(*DrawConvertButton(kSchemes[0], size)));
  }
  if (!ok) std::fprintf(stderr, "writing failed\n");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--desktop-icons") return WriteDesktopIcons(argv[2], argv + 3, argc - 3);
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: make_pictures <pictures folder> <gfx folder> [contact sheet .png]\n"
                 "       make_pictures --desktop-icons <folder> <size>...\n");
    return 2;
  }
  const std::string pictures = std::string(argv[1]) + "/";
  const std::string gfx = std::string(argv[2]) + "/";
  bool ok = true;

  const Scheme& builtIn = kSchemes[0];
  ok &= WriteFile(pictures + "banner.bmp", Bmp24(*DrawBanner(builtIn)));
  ok &= WriteFile(pictures + "button_convert.png", Png(*DrawConvertButton(builtIn, 64)));
  ok &= WriteFile(pictures + "button_infiles.png", Png(*DrawButtonFromIcon(DrawInFiles, builtIn, 48)));
  ok &= WriteFile(pictures + "button_infolder.png", Png(*DrawButtonFromIcon(DrawInFolder, builtIn, 48)));
  for (const IconDef& icon : kIcons) {
    ok &= WriteFile(pictures + icon.file + "_16.png", Png(*DrawIcon(icon, builtIn, 16)));
  }

  for (const Scheme& scheme : kSchemes) {
    std::vector<ArchiveFile> files;
    files.push_back({"theme.cfg", ThemeConfig(scheme)});
    files.push_back({"button_convert.png", Png(*DrawConvertButton(scheme, 64))});
    files.push_back({"button_infiles.png", Png(*DrawButtonFromIcon(DrawInFiles, scheme, 48))});
    files.push_back({"button_infolder.png", Png(*DrawButtonFromIcon(DrawInFolder, scheme, 48))});
    for (const IconDef& icon : kIcons) {
      for (int size : kSizes) {
        files.push_back({std::string(icon.file) + "_" + std::to_string(size) + ".png", Png(*DrawIcon(icon, scheme, size))});
      }
    }
    ok &= WriteZip(gfx + scheme.key + ".zip", files);
  }
  if (argc > 3) WriteContactSheet(argv[3]);
  if (!ok) std::fprintf(stderr, "writing failed\n");
  return ok ? 0 : 1;
}
