// What a track bar notification does to its value: a step of one, a page, a position, an end.
// Vertical bars in the system settings run upside down (the top is the largest value).
#pragma once

enum class TrackAction { kLineUp, kLineDown, kPageUp, kPageDown, kPosition, kTop, kBottom };

struct TrackRange {
  int min, max, page;
  bool inverted;  // the bar's position is max - value
};

// The value after the action; position is the bar's own position for kPosition.
int TrackValue(const TrackRange& range, int value, TrackAction action, int position = 0);
