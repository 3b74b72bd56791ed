// Helpers of the script engine's tests: a readable dump of compiled nodes and a fixture that
// leaves the engine's globals as it found them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/random.h"
#include "textscript/file_history.h"
#include "textscript/run_state.h"
#include "textscript/script_group.h"
#include "textscript/value_node.h"
#include "textscript/variables.h"

namespace textscript_test {

// "NAME[sub] L<line> [P<page>] (p0|p1|...)" per node.
std::vector<std::string> Dump(const TextScript::ScriptStateGroup& group);

// Compiles text (NUL-terminated through the string) into group.
inline void CompileText(TextScript::ScriptStateGroup& group, const std::string& text, const char* name = "test.txt") {
  group.Compile(std::string_view(text), name);
}

// The compile or run error of text as "line: message", with the source checked to be name.
std::string CompileError(const std::string& text, const char* name = "test.txt");

// Clears variables, histories, run globals and the random generator around each test and checks,
// once the test's own groups are gone, that no parameter, value or variable block is left behind.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  ~ScriptTest() override;
};

}  // namespace textscript_test
