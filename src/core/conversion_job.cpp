#include "core/conversion_job.h"

#include <random>

ConversionJob gJob;

int32_t RandomBetween(int32_t low, int32_t high) {
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(low, high)(engine);
}
