// The backlog: the last messages with the voice spoken with each, and the full-screen view that
// shows them again and replays a voice when its face is clicked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kBacklogEntries = 60;
inline constexpr std::size_t kBacklogLineBytes = 46;
inline constexpr int kBacklogVisibleLines = 25;
inline constexpr int kBacklogLinePitch = 24;
// The scroll box's y runs from the top to the bottom.
inline constexpr int kBacklogScrollTop = 36;
inline constexpr int kBacklogScrollBottom = 532;

// Appends a message (text as shown, voice operand or "" for none; "00" also means none; the
// name is upper-cased) and drops the oldest entries beyond 60.
void AppendBacklog(std::string_view text, std::string_view voice);

// The view's lines and the faces of voiced entries, laid out from g_Backlog oldest first. Lines
// point into the entries' texts.
struct BacklogLayout {
  struct Face {
    int top;  // 24 × the entry's first line
    const std::string* voice;
  };
  std::vector<std::string_view> lines;
  std::vector<Face> faces;

  int LineCount() const { return static_cast<int>(lines.size()); }
  // The newest lines at the bottom.
  int InitialTop() const;
  int MaxTop() const;
  bool HasScrollBox() const { return LineCount() > kBacklogVisibleLines; }
  // The scroll box's y for a top line, and the top line for a dragged box's y.
  int ScrollBoxY(int top) const;
  int TopForScrollBoxY(int y) const;
};
BacklogLayout LayoutBacklog();

// Cuts a text into view lines: at line feeds (dropped) and after 46 bytes, never inside a
// double-byte character.
void CutBacklogLines(std::string_view text, std::vector<std::string_view>& lines);

// Runs the view until Escape or a right click. A ScriptException of the frame step leaves after
// the clean-up.
void BackLog();
