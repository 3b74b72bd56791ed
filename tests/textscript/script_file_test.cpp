/*
 * Checks the image name history and the way from a script archive to a finished run.
 * ArchiveScripts writes a small archive into a temporary directory and opens it; its tests look
 * names up there, then load a judge table and a scene, and compile and run the scene in one group.
 * Both fixtures build on ScriptTest, so a test starts with cleared variables and run state.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/archive.h"
#include "script_test_util.h"
#include "support/temp_dir.h"
#include "support/vqx_writer.h"
#include "textscript/script_file.h"

namespace textscript_test {
namespace {

class ScriptFiles : public ScriptTest {};

// ScriptTest::SetUp empties g_ScriptHistory but not the image history, so the test empties that
// one itself, before and after. The loops end because deleting a node also takes it off the list.
TEST_F(ScriptFiles, RecordImageNameKeepsOneEntryPerBaseName) {
  while (TextScript::FILEHISTNODE* node = g_ImageHistory.Head()) delete node;
  // Folder, extension and letter case do not count: the first two calls share the entry bg01, and
  // only the third adds another.
  RecordImageName("cg\\bg01.png");
  RecordImageName("BG01.bmp");
  RecordImageName("ev/ev02.jpg");
  ASSERT_EQ(g_ImageHistory.count, 2);
  EXPECT_EQ(g_ImageHistory.Head()->name, "bg01");
  EXPECT_EQ(g_ImageHistory.Tail()->name, "ev02");
  EXPECT_EQ(g_ImageHistory.AddIfAbsent("Ev02"), 1);
  while (TextScript::FILEHISTNODE* node = g_ImageHistory.Head()) delete node;
}

class ArchiveScripts : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    support::VqxWriter writer(6);
    writer.AddFile("iv.txt", std::string(20, '\n') + "#1\nGOOD\nFLAG == 1\n", true);
    writer.AddFile("scene/main.txt", ".PST FLAG = 1\n.IVG 1\n\n.LAB GOOD\n.PST DONE = 1\n", true);
    std::string path = temp / "script.vqx";
    writer.WriteTo(path);
    archive = OpenArchive(path.c_str());
    ASSERT_NE(archive, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when archive may still be null.
    if (archive) archive->Release();
  }

  support::TempDir temp;
  IArchive* archive = nullptr;
};

TEST_F(ArchiveScripts, FindScriptFile) {
  std::string out = "unchanged";
  EXPECT_TRUE(FindScriptFile(archive, "iv.txt", &out));
  EXPECT_EQ(out, "iv.txt");
  out = "unchanged";
  EXPECT_FALSE(FindScriptFile(archive, "missing.txt", &out));
  // A missing bare name leaves out alone, whereas a missing name with a folder is still written to
  // it.
  EXPECT_EQ(out, "unchanged");
  EXPECT_FALSE(FindScriptFile(archive, "scene/missing.txt", &out));
  EXPECT_EQ(out, "scene/missing.txt");
  EXPECT_TRUE(FindScriptFile(archive, "scene\\main.txt", nullptr));
}

TEST_F(ArchiveScripts, LoadsCompilesAndRunsAScript) {
  TextScript::ScriptStateGroup group;
  std::uint32_t size = 0;
  char* table = LoadTextFile(archive, "iv.txt", nullptr, &size);
  ASSERT_NE(table, nullptr);
  group.LoadJudgeTables(std::string_view(table, size), "iv.txt");
  // The table is freed before the scene is compiled, so the group may not keep views into it.
  delete[] table;

  char* script = LoadTextFile(archive, "scene/main.txt", nullptr, &size);
  ASSERT_NE(script, nullptr);
  group.Compile(std::string_view(script, size), "scene/main.txt");
  EXPECT_EQ(group.Run(-1), 0);
  delete[] script;
  EXPECT_EQ(GetIntValue("DONE", 0), 1);
  EXPECT_TRUE(g_ScriptHistory.Contains("main"));
}

}  // namespace
}  // namespace textscript_test
