#include "script/track_bar.h"

#include <algorithm>

int TrackValue(const TrackRange& range, int value, TrackAction action, int position) {
  // Up and top raise an inverted bar's value; on a horizontal bar "up" is left, toward min.
  int sign = range.inverted ? 1 : -1;
  switch (action) {
    case TrackAction::kLineUp: value += sign; break;
    case TrackAction::kLineDown: value -= sign; break;
    case TrackAction::kPageUp: value += sign * range.page; break;
    case TrackAction::kPageDown: value -= sign * range.page; break;
    case TrackAction::kPosition: value = range.inverted ? range.max - position : position; break;
    case TrackAction::kTop: value = range.inverted ? range.max : range.min; break;
    case TrackAction::kBottom: value = range.inverted ? range.min : range.max; break;
  }
  return std::clamp(value, range.min, range.max);
}
