#include "platform/path_data.h"

#include "platform/number_text.h"

namespace {

// Path data: commands and numbers separated by blanks or commas; a command letter may also
// touch its first number, and a number ends where a second '.' begins the next one. Read by
// hand, not with the C library, whose character classes and decimal point follow the locale the
// desktop face sets.
class PathReader {
 public:
  explicit PathReader(std::string_view data) : data_(data) {}

  void SkipSeparators() {
    while (pos_ < data_.size() && IsSeparator(data_[pos_])) ++pos_;
  }
  bool AtEnd() {
    SkipSeparators();
    return pos_ >= data_.size();
  }
  bool AtCommand() {
    SkipSeparators();
    return pos_ < data_.size() && IsLetter(data_[pos_]);
  }
  char Command() { return data_[pos_++]; }
  bool Number(double* out) {
    SkipSeparators();
    double sign = 1;
    while (pos_ < data_.size() && (data_[pos_] == '-' || data_[pos_] == '+')) {
      if (data_[pos_] == '-') sign = -sign;
      ++pos_;
    }
    const size_t read = ReadDecimalPrefix(data_.substr(pos_), DecimalForm::Plain, *out);
    if (read == 0) return false;
    pos_ += read;
    *out *= sign;
    return true;
  }

 private:
  static bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ',';
  }
  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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
