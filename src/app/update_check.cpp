#include "app/update_check.h"

#include "platform/http_client.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace {

struct IntervalRow {
  int32_t range;
  int32_t days;
};

// Every other range, "every month" (2) included, checks every 30 days.
constexpr IntervalRow kIntervals[] = {{0, 1}, {1, 7}, {3, 90}, {4, 180}, {5, 0}};
constexpr int32_t kDefaultIntervalDays = 30;
constexpr int64_t kSecondsPerDay = 86400;

constexpr const char* kFallbackAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en)";

}  // namespace

int32_t UpdateIntervalDays(int32_t updateRange) {
  for (const IntervalRow& row : kIntervals) {
    if (row.range == updateRange) return row.days;
  }
  return kDefaultIntervalDays;
}

bool IsUpdateCheckDue(int32_t updateRange, int32_t updateDate, int32_t now) {
  const int32_t days = UpdateIntervalDays(updateRange);
  // Must come before the sum: with zero days any past date would count as due.
  if (days == 0) return false;
  // With range 1 the interval is 7 * 86400 = 604800 seconds, so the check falls due at 604801
  // seconds, not at 604800.
  return static_cast<int64_t>(updateDate) + days * kSecondsPerDay < static_cast<int64_t>(now);
}

int32_t ReadVersionNumber(const std::string& text) { return ReadInteger(text, Overflow::Saturate); }

std::string HttpGetText(const std::string& address, const std::string& agent) {
  if (address.empty()) return {};
  HttpAddress target;
  if (!ParseHttpAddress(address, &target)) return {};
  std::string body;
  if (!HttpGet(target, agent.empty() ? kFallbackAgent : agent, &body)) return {};
  // The body ends at a further empty line, should the server send one.
  const size_t blankLine = body.find("\r\n\r\n");
  if (blankLine != std::string::npos) body.resize(blankLine);
  // Trimming comes before the cut so that a leading blank does not use up one of the three places:
  // " 270" gives "270".
  return TrimBlanks(body).substr(0, 3);
}
