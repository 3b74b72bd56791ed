// Compiles the input as a script and reads it as a jump and judge table file, then judges every
// number the tables hold; scripts and iv.txt are outside input. Errors must come out as exceptions of the
// engine, and nothing may leak.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exception.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "textscript/opcodes.h"
#include "textscript/script_group.h"
#include "textscript/variables.h"

namespace {

// The numbers to judge in ascending order, each once: at most 32 from the records and one for
// each of the first 32 jump entries. Kept in a fixed array because a std::set allocates a node
// per number, and under ASan that is a visible part of each input's cost.
class NumberSet {
 public:
  std::size_t size() const { return size_; }
  const std::int32_t* begin() const { return numbers_.data(); }
  const std::int32_t* end() const { return numbers_.data() + size_; }
  void insert(std::int32_t n) {
    std::int32_t* at = std::lower_bound(numbers_.data(), numbers_.data() + size_, n);
    if (at != numbers_.data() + size_ && *at == n) return;
    std::copy_backward(at, numbers_.data() + size_, numbers_.data() + size_ + 1);
    *at = n;
    ++size_;
  }

 private:
  std::array<std::int32_t, 64> numbers_{};
  std::size_t size_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One capture for the whole run keeps the debug output quiet without a new buffer per input.
  static platform::DebugCapture quiet;
  quiet.Clear();
  std::string text(reinterpret_cast<const char*>(data), size);
  {
    TextScript::ScriptStateGroup group;
    try {
      group.Compile(text, "fuzz.txt");
    } catch (const ExceptionHandle&) {
    }
    try {
      group.LoadJudgeTables(text, "iv.txt");
    } catch (const ExceptionHandle&) {
    }
    // The numbers whose labels the script holds, so that a throw (each costs the sanitizer a walk
    // of the stack) stays rare, and -1: the last jump entry, counted from the tail, whose label is
    // seldom held, so it reaches the throw for a missing label. A label is held when a LAB node
    // names it, whether or not a page break stands before it: Judge reports the missing break.
    // The labels are taken from one walk of the nodes; FindLabel per label would walk the script
    // each time and throw for every label without a page break.
    std::vector<std::string_view> labels;
    for (const auto* node = group.Head(); node; node = node->Next())
      if (node->opcode == TextScript::OP_LAB) labels.emplace_back(node->Param(0));
    auto hasLabel = [&](std::string_view label) {
      return std::any_of(labels.begin(), labels.end(),
                         [&](std::string_view held) { return platform::EqualsNoCaseAscii(held, label); });
    };
    NumberSet numbers;
    numbers.insert(-1);
    // Most scripts hold no label, and then the tables need no walk.
    if (!labels.empty()) {
      for (const auto* record = group.judgeTable.Head(); record && numbers.size() < 32; record = record->Next())
        if (hasLabel(record->label)) numbers.insert(record->number);
      std::int32_t n = 0;
      for (const auto* entry = group.jumpTable.Head(); entry && n < 32; entry = entry->Next(), ++n)
        if (hasLabel(entry->label)) numbers.insert(n);
    }
    for (std::int32_t number : numbers) {
      try {
        group.Judge(number);
      } catch (const TextScript::ScriptError2&) {
      }
    }
  }
  g_Variables.Clear();
  if (g_ParamLinkPool.InUse() || g_ValueNodePool.InUse() || g_VarEntryPool.InUse()) __builtin_trap();
  return 0;
}
