/*
 * Reads path text in one forward pass. The reader class cuts it into command letters and numbers,
 * while the parse loop tracks the current point, the start of the subpath and the command in
 * force, which goes on applying to further pairs without a letter. Polygons are appended as they
 * are read, so those found before an error stay in the output.
 */
#include "platform/path_data.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// Path data: commands and numbers separated by blanks or commas; a command letter may also
// touch its first number.
class PathReader {
 public:
  explicit PathReader(std::string_view data) : data_(data) {}

  void SkipSeparators() {
    while (pos_ < data_.size() && (std::isspace(static_cast<unsigned char>(data_[pos_])) || data_[pos_] == ','))
      ++pos_;
  }
  bool AtEnd() {
    SkipSeparators();
    return pos_ >= data_.size();
  }
  bool AtCommand() {
    SkipSeparators();
    return pos_ < data_.size() && std::isalpha(static_cast<unsigned char>(data_[pos_]));
  }
  // Does no bounds check: call it only after AtCommand has returned true.
  char Command() { return data_[pos_++]; }
  // A sign also ends the number before it, so "10-5" reads as 10 and then -5. Repeated signs
  // multiply: "--5" is 5.
  bool Number(double* out) {
    SkipSeparators();
    double sign = 1;
    while (pos_ < data_.size() && (data_[pos_] == '-' || data_[pos_] == '+')) {
      if (data_[pos_] == '-') sign = -sign;
      ++pos_;
    }
    size_t start = pos_;
    while (pos_ < data_.size() && (std::isdigit(static_cast<unsigned char>(data_[pos_])) || data_[pos_] == '.'))
      ++pos_;
    // Fails when no digit or point follows, as with a lone sign or a letter where a coordinate is
    // due.
    if (pos_ == start) return false;
    *out = sign * std::strtod(std::string(data_.substr(start, pos_ - start)).c_str(), nullptr);
    return true;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

}  // namespace

bool ParsePathData(std::string_view data, std::vector<PathPolygon>* subpaths) {
  PathReader reader(data);
  PathPoint current{0, 0};
  PathPoint start{0, 0};
  char command = 0;
  while (!reader.AtEnd()) {
    if (reader.AtCommand()) command = reader.Command();
    switch (command) {
      case 'Z':
      case 'z':
        // No point is added for the closing edge; only the current point moves back, so a relative
        // move after it counts from the subpath's start. For "m 10 10 5 0 z" the polygon is
        // (10,10), (15,10) and the current point ends at (10,10).
        current = start;
        command = 0;  // numbers after a close need a new command
        continue;
      case 'M':
      case 'm':
      case 'L':
      case 'l': {
        double x, y;
        if (!reader.Number(&x) || !reader.Number(&y)) return false;
        bool relative = command == 'm' || command == 'l';
        PathPoint p = relative ? PathPoint{current.x + x, current.y + y} : PathPoint{x, y};
        if (command == 'M' || command == 'm') {
          subpaths->push_back({p});
          start = p;
          command = relative ? 'l' : 'L';  // further pairs after a move are lines
        } else {
          // A line with no move before it starts a polygon at the current point, at first (0,0).
          if (subpaths->empty()) subpaths->push_back({current});
          subpaths->back().push_back(p);
        }
        current = p;
        break;
      }
      // Also reached with command 0, when numbers come before any letter or directly after a
      // close.
      default:
        return false;
    }
  }
  return true;
}
