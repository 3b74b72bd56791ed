// A fresh working folder with save/, a script archive of the test's own and a blue scene
// picture behind g_BackgroundSprite, for the tests of save slots and the save dialog.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "app/shell_state.h"
#include "archive/archive.h"
#include "dxdraw/sprite.h"
#include "dxdraw/surface.h"
#include "foundation/little_endian.h"
#include "script/game_state.h"
#include "support/temp_dir.h"
#include "support/working_folder.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

namespace support {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline const std::uint8_t* U8(const std::string& s, std::size_t at) { return reinterpret_cast<const std::uint8_t*>(s.data() + at); }

inline void SetRecord(StateRecord& record, int state, const char* name) {
  std::memset(&record, 0, sizeof record);
  record.state = static_cast<std::uint8_t>(state);
  std::strcpy(record.name, name);
}

class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(work_ / "save");
    folder_.emplace(work_.Path());
    script_.Write("readme.txt", "x");
    g_ScriptArchive = OpenDirArchive(script_.Path().c_str());
    scene_.reset(static_cast<DxDraw::DxSurface32*>(DxDraw::CreateSurface(32)));
    scene_->Create(800, 600);
    scene_->Fill(nullptr, 0x0000FF, 255);
    sprite_ = std::make_unique<DxDraw::DxSprite>(scene_.get());
    g_BackgroundSprite = sprite_.get();
    for (StateRecord* r : {&g_GrpState, &g_ChlState, &g_BgmState, &g_S1State, &g_S2State}) SetRecord(*r, 0, "");
    g_Variables.Clear();
    g_VariableSnapshot.Clear();
    g_Backlog.clear();
    g_CurrentPage = 0;
    g_StartPage = -1;
  }
  void TearDown() override {
    g_BackgroundSprite = nullptr;
    g_ScriptArchive->Release();
    g_ScriptArchive = nullptr;
    g_Variables.Clear();
    g_VariableSnapshot.Clear();
    folder_.reset();
  }
  std::string Slot(int n) const { return work_ / ("save/save" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".dat"); }
  // The thumbnail pixel of the top-left corner: blue, green, red (the last row of the file).
  std::uint32_t ThumbCorner(const std::string& bytes) const {
    return GetU32(U8(bytes, 100 + 104 * 560)) & 0xFFFFFF;
  }

  support::TempDir work_, script_;
  std::optional<support::WorkingFolder> folder_;
  std::unique_ptr<DxDraw::DxSurface32> scene_;
  std::unique_ptr<DxDraw::DxSprite> sprite_;
};


}  // namespace support
