// The game's shared state: the scene state records that saves store, the scene objects of a run,
// the run flags, the per-cycle lists, the system data and the layout values. Every screen and
// command of the game includes this header; each global is defined once, in game_state.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class MessageWindow;
class ScriptStateGroup_App;
namespace DxDraw {
class DxDrawGroup;
class DxSprite;
class DxSurface;
}  // namespace DxDraw

// What is on show and playing: one state byte and a NUL-terminated name; a save stores the 32
// bytes whole.
struct StateRecord {
  std::uint8_t state;
  char name[31];
};
static_assert(sizeof(StateRecord) == 32);

extern StateRecord g_GrpState;  // 0 black, 1 white, 2 GRP picture, 3 CHR picture
extern StateRecord g_ChlState;  // 0 none, 1 CHL picture
extern StateRecord g_BgmState;  // 0 stopped, 1 playing
extern StateRecord g_S1State;   // 0 stopped, 1 played once, 2 looping
extern StateRecord g_S2State;

// The scene of a run: built when the group's Run starts, destroyed when it ends.
inline constexpr int kSceneLayerCount = 24;
inline constexpr int g_BackgroundLayer = 0;  // background and transition sprites
inline constexpr int kTopLayer = 23;         // message window, choices, the end commands' black
extern DxDraw::DxDrawGroup* g_SceneGroup;
extern DxDraw::DxDrawGroup* g_SceneLayers[kSceneLayerCount];
extern DxDraw::DxDrawGroup* g_OverlayGroup;
extern DxDraw::DxSprite* g_BlackSprite;       // hidden, nothing shows them
extern DxDraw::DxSprite* g_WhiteSprite;
extern DxDraw::DxSprite* g_BackgroundSprite;  // the committed picture, over its own surface
extern DxDraw::DxSurface* g_WorkSurface;      // where the next picture is composed
extern int g_SceneChange;                     // pending picture change bits
extern MessageWindow* g_MessageWindow;

// Run flags, all 0 when a run starts.
extern int g_SkipMode;  // 0 off, 1 skipping, 2 skipping while a Shift key is held
extern int g_AutoMode;
extern int g_TextOnScreen;  // message text was printed since the last page wait

// The last messages with their voices, oldest first (at most 60 from the message command).
struct BacklogEntry {
  std::string text;   // as shown, "#1" and "#2" replaced
  std::string voice;  // upper-cased voice name; empty for none
};
extern std::deque<BacklogEntry> g_Backlog;
extern std::vector<std::string> g_SeenCgList;  // first three characters of each GRP shown, once

extern ScriptStateGroup_App* g_RunningGroup;  // the group of the running cycle, null between
extern std::int32_t g_StartPage;              // page the run starts at, -1 for the beginning
extern int g_SkipPrologue;                    // the title's new-game question chose to skip
extern int g_LoadRequestSlot;                 // list index of the slot a load request loads

// Bits set by the settings dialogs for the screens that wait: 2 graphics speed changed,
// 4 TextSkip1 changed, 8 TextSkip2 changed, 0x10 font changed.
extern unsigned g_SettingsDirty;
inline constexpr unsigned kDirtyGraphicsSpeed = 0x2;
inline constexpr unsigned kDirtyTextSkip1 = 0x4;
inline constexpr unsigned kDirtyTextSkip2 = 0x8;
inline constexpr unsigned kDirtyFont = 0x10;

// A screen that follows font changes while it is up takes the font bit as it re-makes its own
// font, and gives it back when it leaves, so the message window re-makes its font too.
class FontChangeFollower {
 public:
  FontChangeFollower() = default;
  ~FontChangeFollower() {
    if (taken_) g_SettingsDirty |= kDirtyFont;
  }
  FontChangeFollower(const FontChangeFollower&) = delete;
  FontChangeFollower& operator=(const FontChangeFollower&) = delete;

  // True, with the bit taken, when the settings changed the font since the last call.
  bool Take() {
    if (!(g_SettingsDirty & kDirtyFont)) return false;
    g_SettingsDirty &= ~kDirtyFont;
    taken_ = true;
    return true;
  }

 private:
  bool taken_ = false;
};

// Text speeds (sound_helpers): percent of the window's 10 ms character delay, and the automatic
// reading value.
extern int g_MessageSpeed;
extern int g_AutoSpeed;

// What the player has reached across games; save00.dat holds it (system_data).
inline constexpr int kReadPageBytes = 2048;
inline constexpr int kNameBytes = 64;
struct SystemData {
  std::int32_t saveCursor;  // list index the save dialog last saved to, -1 for none
  char familyName[kNameBytes];  // "#1"
  char givenName[kNameBytes];   // "#2"
  std::uint8_t readPages[kReadPageBytes];  // bit 0x80 >> (p % 8) of byte p / 8
};
extern SystemData g_SystemData;

// Layout values from config.xml (layout_config).
struct CharaPosition {
  char letter;  // upper-cased first letter of a picture name, or '*' for any
  int x;
};
struct TitleMenuPos {
  int x, y;
};
extern TitleMenuPos g_TitleMenuPos;
extern int g_EndingPageCount;
extern std::string g_TitleBgm;
extern std::string g_CgModeBgm;
extern std::vector<CharaPosition> g_ChrPositions;
extern std::vector<CharaPosition> g_ChlPositions;
