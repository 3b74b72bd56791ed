/*
 * Pins down the byte layout of a slot file and how slots are saved, loaded, renamed and shifted. A
 * file is a block of 65636 bytes with header and thumbnail, five records of 32 bytes, the backlog
 * texts and then the variables, each of these two lists ended by a zero byte. Saving takes the
 * variables from the snapshot, not from the live table, so tests call SaveVariableSnapshot first.
 * Damaged files, failed writes and a killed process must leave the game state or the earlier slot
 * whole.
 */
#include "script/save_slots.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/shell_state.h"
#include "archive/archive.h"
#include "dxdraw/sprite.h"
#include "dxdraw/surface.h"
#include "foundation/little_endian.h"
#include "script/game_state.h"
#include "support/file_size_limit.h"
#include "support/image_writer.h"
#include "support/temp_dir.h"
#include "save_fixture.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

namespace {

using support::ReadAll;
using support::SetRecord;
using support::SolidPng;
using support::U8;

using SaveSlotsTest = support::SaveFolderTest;

TEST_F(SaveSlotsTest, EveryFieldSitsAtItsOffset) {
  SetRecord(g_GrpState, 3, "A01B");
  SetRecord(g_BgmState, 1, "bgm03");
  SetRecord(g_S2State, 2, "se_rain");
  g_CurrentPage = 42;
  ASSERT_EQ(SaveToSlot(3, "放課後の屋上で、二人は空を見上げていた。"), 1);
  std::string bytes = ReadAll(Slot(3));
  // 65636 + 5 × 32 + 2: the block, the records and the zero bytes that end the two empty lists.
  ASSERT_EQ(bytes.size(), 65798u);  // no variables
  EXPECT_EQ(GetU32(U8(bytes, 0)), 0u);
  // The comment field takes bytes 4 to 39, so the date starts at 40.
  std::string comment(bytes.data() + 4, 36);
  EXPECT_EQ(std::strlen(comment.c_str()), 34u);  // 35 bytes would cut a character in two
  EXPECT_EQ(comment.substr(0, 34), std::string("放課後の屋上で、二人は空を見上げていた。").substr(0, 34));
  // The date is the moment of saving, so only its ranges can be checked.
  int year = GetU16(U8(bytes, 40)), month = GetU16(U8(bytes, 42)), weekday = GetU16(U8(bytes, 44));
  EXPECT_GE(year, 2000);
  EXPECT_TRUE(month >= 1 && month <= 12 && weekday <= 6);
  EXPECT_EQ(GetU32(U8(bytes, 56)), 42u);
  // A 40-byte bitmap header starts at 60, which puts the pixels at 100: 140 × 105 at 32 bits,
  // 58800 bytes. The rest of the block up to 65636 stays zero.
  EXPECT_EQ(GetU32(U8(bytes, 60)), 40u);
  EXPECT_EQ(GetU32(U8(bytes, 64)), 140u);
  EXPECT_EQ(GetU32(U8(bytes, 68)), 105u);
  EXPECT_EQ(GetU16(U8(bytes, 74)), 32u);
  EXPECT_EQ(ThumbCorner(bytes), 0x0000FFu);  // the blue scene (bytes B, G, R)
  EXPECT_EQ(bytes.substr(100 + 58800, 65636 - 100 - 58800), std::string(65636 - 100 - 58800, '\0'));
  // Records are 32 bytes apart, a state byte and then the name: the first is at 65636, the third
  // at 65700 and the fifth at 65764.
  EXPECT_EQ(bytes[65636], 3);
  EXPECT_STREQ(bytes.data() + 65637, "A01B");
  EXPECT_EQ(bytes[65700], 1);
  EXPECT_STREQ(bytes.data() + 65701, "bgm03");
  EXPECT_EQ(bytes[65764], 2);
  EXPECT_EQ(bytes.substr(65796), std::string(2, '\0'));
  support::AddFuzzSeed("save_slot", "plain", bytes);
}

TEST_F(SaveSlotsTest, VariablesFollowTheSnapshotOrderAndCollidingNamesTheirInsertion) {
  // The test depends on this collision; if the hash changes, another pair of names is needed.
  ASSERT_EQ(HashVariableName("AC"), HashVariableName("BA"));
  g_Variables.SetInt("BA", 1);
  g_Variables.SetInt("flag_z", -5);
  g_Variables.SetInt("AC", 2);
  SaveVariableSnapshot();
  g_Variables.SetInt("live_only", 9);  // the snapshot is what is saved
  ASSERT_EQ(SaveToSlot(1, ""), 1);
  std::string bytes = ReadAll(Slot(1));
  // 65796 holds the zero that ends the empty backlog, so the variables start one byte later, each
  // as name, zero byte and four bytes of value.
  std::string tail = bytes.substr(65797);
  std::vector<std::string> names;
  // The order is read from the snapshot itself, so the test does not fix how different hashes are
  // sorted.
  for (const auto& [hash, entry] : g_VariableSnapshot) names.push_back(entry->name);
  std::string expected;
  for (const std::string& name : names) {
    const VarEntry* e = g_VariableSnapshot.Find(0, name);
    expected += name + '\0' + std::string(reinterpret_cast<const char*>(&e->value.number), 4);
  }
  EXPECT_EQ(tail, expected + '\0');
  auto ba = std::find(names.begin(), names.end(), "BA"), ac = std::find(names.begin(), names.end(), "AC");
  EXPECT_EQ(ac - ba, 1);  // equal hashes in the order they were set
  support::AddFuzzSeed("save_slot", "variables", bytes);
}

// The first three characters of the picture's name choose the file, so A01AB finds thumb/A01.png.
// In the other rows the thumbnail is taken from the scene.
TEST_F(SaveSlotsTest, TheThumbnailComesFromThumbOnlyForAShownGrpWithATiffOrPng) {
  script_.Write("thumb/A01.png", SolidPng(2, 2, 0xFF0000));
  script_.Write("thumb/B02.jpg", "not even a picture");
  const struct {
    int state;
    const char* name;
    std::uint32_t corner;
  } cases[] = {
      {2, "A01AB", 0xFF0000},  // thumb/A01.png, red
      {2, "B02AB", 0x0000FF},  // only a .jpg: the blue scene
      {3, "A01AB", 0x0000FF},  // a CHR picture: the scene
      {0, "", 0x0000FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetRecord(g_GrpState, c.state, c.name);
    ASSERT_EQ(SaveToSlot(2, ""), 1);
    EXPECT_EQ(ThumbCorner(ReadAll(Slot(2))), c.corner);
  }
}

TEST_F(SaveSlotsTest, ALoadRestoresTheSaveAndEmptiesTheBacklog) {
  SetRecord(g_GrpState, 2, "A01AB");
  SetRecord(g_ChlState, 1, "K01A");
  SetRecord(g_S1State, 2, "se_wind");
  g_Variables.SetInt("ROUTE", 2);
  SaveVariableSnapshot();
  g_CurrentPage = 17;
  ASSERT_EQ(SaveToSlot(5, "c"), 1);

  // Everything is changed after saving, so the values checked below can only have come from the
  // file.
  SetRecord(g_GrpState, 0, "");
  SetRecord(g_ChlState, 0, "");
  SetRecord(g_S1State, 0, "");
  g_Variables.Clear();
  g_Variables.SetInt("OTHER", 1);
  g_Backlog.push_back({"old", "V01"});
  ASSERT_TRUE(LoadGame(5));
  EXPECT_EQ(g_GrpState.state, 2);
  EXPECT_STREQ(g_GrpState.name, "A01AB");
  EXPECT_STREQ(g_ChlState.name, "K01A");
  EXPECT_EQ(g_S1State.state, 2);
  // The saved page goes to g_StartPage.
  EXPECT_EQ(g_StartPage, 17);
  EXPECT_TRUE(g_Backlog.empty());
  // The load replaces the variables instead of merging them: OTHER is gone.
  EXPECT_EQ(g_Variables.size(), 1u);
  EXPECT_EQ(GetIntValue("ROUTE", 0), 2);
  EXPECT_EQ(g_VariableSnapshot.size(), 1u);
}

// The cuts fall in different parts of the file, some late, after valid records. The load must
// therefore reject the whole file before it changes any global.
TEST_F(SaveSlotsTest, DamagedSlotsAreRefusedAndChangeNothing) {
  g_Variables.SetInt("KEEP", 7);
  SetRecord(g_GrpState, 1, "");
  ASSERT_EQ(SaveToSlot(9, ""), 1);
  std::string whole = ReadAll(Slot(9));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"block only", whole.substr(0, 65636)},
      {"records cut", whole.substr(0, 65700)},
      {"backlog unended", whole.substr(0, 65796) + "text"},
      {"value cut", whole.substr(0, 65797) + std::string("NAME\0\1\2", 7)},
      {"garbage", std::string(70000, '\x55')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Slot(9), std::ios::binary) << c.bytes;
    EXPECT_FALSE(LoadGame(9));
    EXPECT_EQ(g_GrpState.state, 1);
    EXPECT_EQ(GetIntValue("KEEP", 0), 7);
    EXPECT_EQ(g_StartPage, -1);
  }
  EXPECT_FALSE(LoadGame(10));  // missing
}

TEST_F(SaveSlotsTest, LongNamesAndTextsAreReadWhole) {
  std::string name(2000, 'V');
  g_Variables.SetInt(name, 123);
  SaveVariableSnapshot();
  ASSERT_EQ(SaveToSlot(4, ""), 1);
  std::string bytes = ReadAll(Slot(4));
  // Inserted before the zero that ends the backlog, so that zero now closes a list of one text.
  bytes.insert(65796, std::string(300, 'T') + '\0');  // a backlog text longer than 127 bytes
  std::ofstream(Slot(4), std::ios::binary) << bytes;
  g_Variables.Clear();
  ASSERT_TRUE(LoadGame(4));
  EXPECT_EQ(GetIntValue(name, 0), 123);
  ASSERT_EQ(g_Backlog.size(), 1u);
  EXPECT_EQ(g_Backlog[0].text.size(), 300u);
}

TEST_F(SaveSlotsTest, TheCommentChangesOnlyItsBytes) {
  ASSERT_EQ(SaveToSlot(6, "一番目のコメント"), 1);
  std::string before = ReadAll(Slot(6));
  SetSaveComment(6, "二");
  std::string after = ReadAll(Slot(6));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 4), before.substr(0, 4));
  EXPECT_EQ(after.substr(40), before.substr(40));
  // The rest of the field is zeroed, so nothing of the longer old comment remains behind the new
  // one.
  EXPECT_EQ(after.substr(4, 36), std::string("二") + std::string(36 - std::strlen("二"), '\0'));
  SaveSlotHeader header{};
  ASSERT_EQ(ReadSaveHeader(6, &header), 1);
  EXPECT_STREQ(header.comment, "二");
  EXPECT_EQ(ReadSaveHeader(7, &header), 0);
  // Setting a comment on a missing slot must not create a file.
  SetSaveComment(7, "x");
  EXPECT_FALSE(SaveSlotExists(7));
}

TEST_F(SaveSlotsTest, QuickSavesMoveUpTheHistory) {
  // The short marks tell which old slot each file came from; a real save is recognised by its size
  // of 65798.
  auto mark = [&](int slot) { std::ofstream(Slot(slot), std::ios::binary) << "old" << slot; };
  auto holds = [&](int slot) { return ReadAll(Slot(slot)); };
  EXPECT_EQ(FindQuickSaveSlot(), -1);

  mark(91);
  mark(93);
  // Every filled slot moves up by one, gaps included: 91 goes to 92 and 93 to 94. Slot 93 ends up
  // empty because 92 was.
  ASSERT_EQ(QuickSave(), 1);
  EXPECT_EQ(holds(92), "old91");
  EXPECT_EQ(holds(94), "old93");
  EXPECT_FALSE(std::filesystem::exists(Slot(93)));
  EXPECT_EQ(holds(91).size(), 65798u);
  EXPECT_EQ(FindQuickSaveSlot(), 90);

  // With all nine slots filled, the content of 99 is dropped to make room.
  for (int slot = 91; slot <= 99; ++slot) mark(slot);
  ASSERT_EQ(QuickSave(), 1);
  for (int slot = 92; slot <= 99; ++slot) EXPECT_EQ(holds(slot), "old" + std::to_string(slot - 1));
  EXPECT_EQ(holds(91).size(), 65798u);
  // The new save is first written to quick.dat, which is gone once it has become slot 91.
  EXPECT_FALSE(std::filesystem::exists(work_ / "save/quick.dat"));
}

TEST_F(SaveSlotsTest, AQuickSaveThatCannotMakeRoomFails) {
  for (int slot = 91; slot <= 98; ++slot) std::ofstream(Slot(slot)) << slot;
  std::filesystem::create_directory(Slot(99));  // cannot be removed as a file
  // The failure leaves slot 91 as it was and the new save in quick.dat.
  EXPECT_EQ(QuickSave(), 0);
  EXPECT_EQ(ReadAll(Slot(91)), "91");
  EXPECT_TRUE(std::filesystem::exists(work_ / "save/quick.dat"));
}

TEST_F(SaveSlotsTest, ASaveCutShortLeavesTheOldSlot) {
  ASSERT_EQ(SaveToSlot(8, "old"), 1);
  std::string old = ReadAll(Slot(8));
  // The limit of 30000 bytes is under half of the 65798 needed, so the write fails part way.
  EXPECT_EQ(support::WriteUnderFileSizeLimit(30000, [] { return SaveToSlot(8, "new") != 0; }), false);
  EXPECT_EQ(ReadAll(Slot(8)), old);
  // One entry in the folder means that no partial file was left beside the old slot.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work_ / "save"), {}), 1);
}

TEST_F(SaveSlotsTest, ASaveKilledPartWayLeavesAWholeSlot) {
  ASSERT_EQ(SaveToSlot(8, "old"), 1);
  std::string old = ReadAll(Slot(8));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child saves without end and never returns into the test, so it cannot run the fixture's
    // TearDown on the shared folder.
    for (;;) SaveToSlot(8, "new");
  }
  usleep(30000);
  kill(child, SIGKILL);
  // Waits until the child is really gone, so that nothing changes the slot while it is read.
  waitpid(child, nullptr, 0);
  std::string now = ReadAll(Slot(8));
  // Both saves have the same length, since the comment field is fixed and there are no variables.
  // Either one is accepted, because the kill may come before the first new save is complete.
  ASSERT_EQ(now.size(), old.size());
  EXPECT_TRUE(now == old || std::string(now.data() + 4) == "new");
  EXPECT_TRUE(LoadGame(8));
}

}  // namespace
