/*
 * Pins down how script variables are hashed, matched, ordered, converted and snapshotted. The
 * tests fill the global table and look entries up by kind, 0 for an integer and 1 for a string,
 * and by name without regard to ASCII case. ScriptTest empties table and snapshot first, so the
 * sizes count only what a test has set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_test_util.h"

namespace textscript_test {
namespace {

class Variables : public ScriptTest {};

// Keeps the table's iteration order, so comparing two results compares order as well as content.
std::vector<std::string> Names(const VarTable& table) {
  std::vector<std::string> names;
  for (const auto& [hash, entry] : table) names.push_back(entry->name);
  return names;
}

TEST_F(Variables, HashValues) {
  EXPECT_EQ(HashVariableName(""), 0u);
  EXPECT_EQ(HashVariableName("A"), 0x9F49F478u);
  EXPECT_EQ(HashVariableName("FLAG"), 0xBBBBB93Cu);
  // This colliding pair is what the insertion order and snapshot tests rely on.
  EXPECT_EQ(HashVariableName("AC"), HashVariableName("BA"));
}

TEST_F(Variables, CollidingNamesAreTwoEntriesInInsertionOrder) {
  g_Variables.SetInt("BA", 1);
  g_Variables.SetInt("Z", 3);  // another hash, between or around them by its value
  g_Variables.SetInt("ac", 2);
  ASSERT_NE(g_Variables.Find(0, "BA"), nullptr);
  ASSERT_NE(g_Variables.Find(0, "AC"), nullptr);
  EXPECT_EQ(g_Variables.Find(0, "ba")->value.number, 1);
  EXPECT_EQ(g_Variables.Find(0, "Ac")->value.number, 2);

  std::vector<std::string> order;
  for (const auto& [hash, entry] : g_Variables)
    if (hash == HashVariableName("AC")) order.push_back(entry->name);
  // Lookup ignores case, but the entry keeps the spelling it was first set with.
  EXPECT_EQ(order, (std::vector<std::string>{"BA", "ac"}));
}

TEST_F(Variables, TableOrderIsAscendingHash) {
  // FLAG goes in before A although its hash is larger (0xBBBBB93C against 0x9F49F478), so
  // insertion order alone would fail the check below.
  for (const char* name : {"FLAG", "A", "B", "ZZ"}) g_Variables.SetInt(name, 0);
  std::uint32_t previous = 0;
  for (const auto& [hash, entry] : g_Variables) {
    EXPECT_GE(hash, previous);
    EXPECT_EQ(hash, entry->hash);
    previous = hash;
  }
}

TEST_F(Variables, NamesDifferingInCaseAreOneVariable) {
  g_Variables.SetInt("Flag", 1);
  g_Variables.SetInt("FLAG", 2);
  EXPECT_EQ(g_Variables.size(), 1u);
  EXPECT_EQ(g_Variables.Find(0, "flag")->name, "Flag");
  EXPECT_EQ(g_Variables.Find(0, "flag")->value.number, 2);
}

TEST_F(Variables, DoubleByteNamesKeepTheirTrailBytes) {
  // "ア" is 0x83 0x41 and "ヂ" 0x83 0x61: the trail bytes differ only as an ASCII case pair.
  g_Variables.SetInt("ア", 1);
  g_Variables.SetInt("ヂ", 2);
  // Folding case byte by byte, without regard to lead bytes, would merge the two names and leave
  // one entry.
  EXPECT_EQ(g_Variables.size(), 2u);
  EXPECT_EQ(g_Variables.Find(0, "ヂ")->value.number, 2);
}

TEST_F(Variables, IntegerAndStringMayShareAName) {
  g_Variables.SetInt("N", 4);
  g_Variables.SetString("N", "text");
  g_Variables.SetString("n", "again");
  // The kind is part of the key: three calls leave two entries, the last one having replaced
  // "text".
  EXPECT_EQ(g_Variables.size(), 2u);
  EXPECT_EQ(g_Variables.Find(0, "N")->value.number, 4);
  EXPECT_STREQ(g_Variables.Find(1, "N")->value.text, "again");
}

TEST_F(Variables, GetIntValue) {
  g_Variables.SetInt("KNOWN", 7);
  // Text that starts with a digit is read as a number, and the default counts only for an unknown
  // name.
  EXPECT_EQ(GetIntValue("12", 5), 12);
  EXPECT_EQ(GetIntValue("UNKNOWN", 5), 5);
  EXPECT_EQ(GetIntValue("known", 5), 7);
}

TEST_F(Variables, DecimalToIntWrapsAsUnsigned) {
  EXPECT_EQ(DecimalToInt(""), 0);
  EXPECT_EQ(DecimalToInt("2147483647"), 2147483647);
  // 2147483648 is 2^31 and turns into the lowest int; 4294967297 is 2^32 + 1 and leaves 1.
  EXPECT_EQ(DecimalToInt("2147483648"), INT32_MIN);
  EXPECT_EQ(DecimalToInt("4294967297"), 1);
  // 'A' - '0' is 17, so the result is 1 * 10 + 17 = 27.
  EXPECT_EQ(DecimalToInt("1A"), 10 + ('A' - '0'));  // every character counts
}

TEST_F(Variables, RegisterVariable) {
  // A name with a leading digit would read as a number, so none is registered.
  RegisterVariable("9LIVES", 0);
  EXPECT_EQ(g_Variables.size(), 0u);
  RegisterVariable("X", 0);
  g_Variables.SetInt("X", 3);
  // Registering a known name keeps its value: 3 is not reset to 0.
  RegisterVariable("x", 0);
  EXPECT_EQ(g_Variables.Find(0, "X")->value.number, 3);
}

TEST_F(Variables, SnapshotIsAnExactCopy) {
  g_Variables.SetInt("BA", 1);
  g_Variables.SetInt("AC", 2);
  g_Variables.SetInt("FLAG", 3);
  g_Variables.SetString("S", "text");
  SaveVariableSnapshot();
  // BA and AC share a hash, so equal lists also prove that the copy keeps insertion order among
  // collisions.
  EXPECT_EQ(Names(g_VariableSnapshot), Names(g_Variables));
  g_Variables.SetInt("FLAG", 9);
  EXPECT_EQ(g_VariableSnapshot.Find(0, "FLAG")->value.number, 3);
  EXPECT_STREQ(g_VariableSnapshot.Find(1, "S")->value.text, "text");

  g_Variables.Clear();
  RestoreVariableSnapshot();
  EXPECT_EQ(Names(g_Variables), (std::vector<std::string>(Names(g_VariableSnapshot))));
  EXPECT_EQ(g_Variables.Find(0, "FLAG")->value.number, 3);
}

}  // namespace
}  // namespace textscript_test
