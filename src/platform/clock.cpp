#include "platform/clock.h"

#include <chrono>
#include <ctime>

int64_t NowEpochSeconds() { return static_cast<int64_t>(time(nullptr)); }

int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime LocalTimeAt(int64_t epochSeconds) {
  const time_t t = static_cast<time_t>(epochSeconds);
  struct tm local {};
  localtime_r(&t, &local);
  LocalTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  out.offsetSeconds = local.tm_gmtoff;
  return out;
}

// gmtime_r splits the value into fields without a zone shift, and mktime then reads those same
// fields as local time.
int64_t DateValueToEpochSeconds(int64_t dateValue) {
  time_t wall = static_cast<time_t>(dateValue);
  struct tm fields {};
  gmtime_r(&wall, &fields);
  fields.tm_isdst = -1;  // let the zone rules decide whether daylight saving applies
  return static_cast<int64_t>(mktime(&fields));
}

// At an offset of 3600, epoch second 0 becomes 3600, local 01:00.
int64_t EpochSecondsToDateValue(int64_t epochSeconds) {
  return epochSeconds + LocalTimeAt(epochSeconds).offsetSeconds;
}
