// Drawing a line of text onto a grabbed picture and scaling it smoothly, for the screenshots.
// Fonts are matched by the machine's font configuration, so a family that is not installed gets
// its closest face instead of no text.
#pragma once

#include <string>

#include "platform/gui/image_slots.h"

// Pixel width of the text in the face matched for family at the size in points (96 dpi).
int ScreenshotTextWidth(const std::string& family, int points, const std::string& text);
// Draws the text anti-aliased on a transparent background, the top of its line cell at y, in
// colour 0x00BBGGRR. False when the picture holds no pixels or the window system is not started.
bool DrawScreenshotText(SlotImage& picture, const std::string& family, int points, int x, int y,
                        const std::string& text, int color);
// The picture scaled to width x height with smooth filtering; empty when either size is not
// positive or the picture holds no pixels.
SlotImage ScaleScreenshot(const SlotImage& picture, int width, int height);
