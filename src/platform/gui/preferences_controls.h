// What the Preferences pages need beyond the window layer's controls: an event when the user
// leaves a field he typed in, and a date picker limited to a range.
#pragma once

#include <cstdint>

// Event type of a text or spin field whose editing ended (focus left it, or Enter).
inline constexpr int kTypeEditEnd = 32;

// From now on the field raises a control event of type kTypeEditEnd when editing ends.
void WatchEditingEnd(int control);
// Sets a spin field's value but leaves the text the user is typing (and its cursor) as it is.
void SetSpinValueKeepingText(int control, int64_t value);
// Limits a date picker to [minimum, maximum] DateValue seconds.
void LimitDateRange(int picker, int64_t minimum, int64_t maximum);
