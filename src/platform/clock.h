// The one clock: the current time, a monotonic count for measuring waits and durations, the local
// wall-clock fields of a moment, and the DateValue form of both faces' timestamps.
#pragma once

#include <cstdint>

struct LocalTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int64_t offsetSeconds = 0;  // local time minus UTC, daylight saving included
};

int64_t NowEpochSeconds();
// Milliseconds since some fixed moment; never goes back when the wall clock is set.
int64_t MonotonicMs();
// In the local time zone as it was at that moment.
LocalTime LocalTimeAt(int64_t epochSeconds);

// A DateValue counts local wall-clock seconds since 1970-01-01 00:00:00 as if they were UTC.
// These convert between it and epoch seconds, with the local time zone (daylight saving
// included) of the moment concerned.
int64_t DateValueToEpochSeconds(int64_t dateValue);
int64_t EpochSecondsToDateValue(int64_t epochSeconds);
