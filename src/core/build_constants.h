// Values of this build that no settings file holds: where the maker's pages live and the
// notice used as the default watermark text.
#pragma once

// kMakerWebHost (a host with an optional ":port") and kMakerMailAddress come from the build
// settings.
#include "glintrove_build_settings.h"

inline constexpr const char* kProductString = "Pellucimorph Glintrove";
inline constexpr int kProgramVersion = 260;
inline constexpr const char* kProgramFileName = "glintrove";
inline constexpr const char* kMakerNotice = "Converted with Glintrove";
