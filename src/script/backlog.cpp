#include "script/backlog.h"

#include <algorithm>

#include "platform/text.h"
#include "script/game_state.h"

namespace {

constexpr int kScrollRange = kBacklogScrollBottom - kBacklogScrollTop;

}  // namespace

void AppendBacklog(std::string_view text, std::string_view voice) {
  BacklogEntry entry;
  entry.text = text;
  if (!voice.empty() && voice != "00") entry.voice = platform::UpperCaseAscii(voice);
  g_Backlog.push_back(std::move(entry));
  while (g_Backlog.size() > kBacklogEntries) g_Backlog.pop_front();
}

void CutBacklogLines(std::string_view text, std::vector<std::string_view>& lines) {
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    // A double-byte character that would straddle the cut moves to the next line whole.
    std::size_t take = platform::CharBoundaryPrefix(line, kBacklogLineBytes);
    if (take == 0) take = line.size();  // a lone lead byte at the end of a broken text
    lines.push_back(line.substr(0, take));
    bool full = take < line.size() || take == kBacklogLineBytes;
    // A full line ends by its length: a line feed right after it ends the next, empty line.
    text.remove_prefix(full ? take : std::min(text.size(), take + 1));
  }
}

BacklogLayout LayoutBacklog() {
  BacklogLayout layout;
  for (const BacklogEntry& entry : g_Backlog) {
    if (!entry.voice.empty()) layout.faces.push_back({kBacklogLinePitch * layout.LineCount(), &entry.voice});
    CutBacklogLines(entry.text, layout.lines);
    layout.lines.emplace_back();
  }
  return layout;
}

int BacklogLayout::MaxTop() const { return std::max(0, LineCount() - kBacklogVisibleLines); }
int BacklogLayout::InitialTop() const { return MaxTop(); }

int BacklogLayout::ScrollBoxY(int top) const {
  if (!HasScrollBox()) return kBacklogScrollTop;
  return static_cast<int>(static_cast<double>(top) / MaxTop() * kScrollRange + kBacklogScrollTop);
}

int BacklogLayout::TopForScrollBoxY(int y) const {
  y = std::clamp(y, kBacklogScrollTop, kBacklogScrollTop + kScrollRange);
  return static_cast<int>(static_cast<double>(y - kBacklogScrollTop) / kScrollRange * MaxTop());
}
