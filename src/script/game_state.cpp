/*
 * Gives the shared globals their storage and their values at program start: pointers null, lists
 * empty, run flags 0.
 */
#include "script/game_state.h"

StateRecord g_GrpState{};
StateRecord g_ChlState{};
StateRecord g_BgmState{};
StateRecord g_S1State{};
StateRecord g_S2State{};

DxDraw::DxDrawGroup* g_SceneGroup = nullptr;
DxDraw::DxDrawGroup* g_SceneLayers[kSceneLayerCount] = {};
DxDraw::DxDrawGroup* g_OverlayGroup = nullptr;
DxDraw::DxSprite* g_BlackSprite = nullptr;
DxDraw::DxSprite* g_WhiteSprite = nullptr;
DxDraw::DxSprite* g_BackgroundSprite = nullptr;
DxDraw::DxSurface* g_WorkSurface = nullptr;
int g_SceneChange = 0;
MessageWindow* g_MessageWindow = nullptr;

int g_SkipMode = 0;
int g_AutoMode = 0;
int g_TextOnScreen = 0;

std::deque<BacklogEntry> g_Backlog;
std::vector<std::string> g_SeenCgList;

ScriptStateGroup_App* g_RunningGroup = nullptr;
std::int32_t g_StartPage = -1;
int g_SkipPrologue = 0;
int g_LoadRequestSlot = 0;
unsigned g_SettingsDirty = 0;

// As a percentage, 100 leaves the window's 10 ms character delay unchanged.
int g_MessageSpeed = 100;
int g_AutoSpeed = 1;

// The cursor needs -1 because 0 is a valid list index; the empty braces zero the names and the
// read bits, so no page counts as read.
SystemData g_SystemData{-1, {}, {}, {}};

TitleMenuPos g_TitleMenuPos{};
int g_EndingPageCount = 0;
std::string g_TitleBgm;
std::string g_CgModeBgm;
std::vector<CharaPosition> g_ChrPositions;
std::vector<CharaPosition> g_ChlPositions;
