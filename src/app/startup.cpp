/*
 * Takes the program from its command line to the running game and back. WinMain checks the folder,
 * takes the instance lock and calls AppMain, which reads the settings, makes the window and starts
 * the devices; the game then runs inside StartDevicesAndRun. The settings are written only after
 * the devices are down, because the shut-down records whether the display was windowed. An
 * ExceptionHandle from the game ends in that normal path, while one from the set-up goes up to
 * WinMain and skips the write.
 */
#include "app/startup.h"

#include <optional>

#include "app/cmdline.h"
#include "app/driver_dialog.h"
#include "app/game_hooks.h"
#include "app/input_state.h"
#include "app/main_menu.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/win_app.h"
#include "dxdraw/display.h"
#include "dxdraw/matrix.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/surface_table.h"
#include "foundation/act.h"
#include "foundation/exception.h"
#include "pixel/blit.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "sound/sound.h"
#include "sound/sound_state.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kMatrixStackSize = 128;

// Plain arguments pass unchanged; an empty one becomes "" so that it is not lost, and one with a
// blank, tab or quote is wrapped, with a backslash before each inner quote.
std::string QuoteArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string ToCp932(const std::string& utf8) { return platform::Utf8ToCp932(utf8).value_or(utf8); }

void ShowError(const char* text) {
  platform::ShowMessageBox("エラー", text, platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::None);
}

// A start that ends before the speeds are applied keeps the read ones, so the write-back stores
// what the player chose.
void KeepReadSpeeds() {
  g_GameHooks.setMessageSpeed(g_MessageWait);
  g_GameHooks.setAutoSpeed(g_MessageSkip);
}

void CheckMenuRadio(int first, int last, int id) {
  if (g_Menu) g_Menu->CheckRadioItem(first, last, id);
}

void ApplySpeedSettings() {
  // Message speed counts down from the fastest: index 0 is item 40020, the default 2 is 40018 and
  // index 3 is 40017.
  static const int kMessageItems[] = {40020, 40019, 40018, 40017};
  // Index 0 maps to 40021, the id without a menu item; from 1 on the speeds again run from fastest
  // to slowest, so the default 3 is 40023.
  static const int kAutoItems[] = {40021, 40025, 40024, 40023, 40022};
  CheckMenuRadio(IDM_MESSAGE_SPEED_FIRST, IDM_MESSAGE_SPEED_LAST, kMessageItems[g_MessageWait]);
  g_GameHooks.setMessageSpeed(g_MessageWait);
  CheckMenuRadio(IDM_AUTO_SPEED_FIRST, IDM_AUTO_SPEED_LAST, kAutoItems[g_MessageSkip]);
  g_GameHooks.setAutoSpeed(g_MessageSkip);
}

void ApplyFrameSkip() {
  int id;
  switch (g_SkipFrame) {
    case 0: id = 40009; break;
    case 2: id = 40005; break;
    case 4: id = 40006; break;
    case 8: id = 40007; break;
    case 16: id = 40008; break;
    default: id = 40004; break;
  }
  CheckMenuRadio(IDM_DRAW_SPEED_FIRST, IDM_DRAW_SPEED_LAST, id);
  // The period is the number of frames left out between two presented ones: 1 gives 0, 4 gives 3,
  // 16 gives 15. 0 is handled apart because 0 - 1 would wrap to a huge unsigned number.
  g_Screen->skipPeriod = g_Screen->skipCounter = g_SkipFrame == 0 ? 1u : static_cast<std::uint32_t>(g_SkipFrame - 1);
}

void ReportGameError(const ExceptionHandle& e) {
  // Type 1 is the confirmed "Quit", an ordinary end with nothing to report.
  if (e.type == 1) return;
  DebugPrintf("Exception Error:\n");
  DebugPrintf("    Type: %d\n", e.type);
  DebugPrintf("  Source: %s\n", e.source);
  DebugPrintf("    Line: %d\n", e.line);
  DebugPrintf("     Ptr: %p\n", e.ptr);
  DebugPrintf(" Message: %s\n", e.message);
}

// The devices in the reverse order of their start; each step only undoes what was made.
void ShutdownDevices() {
  // The application object holds copies of both pointers; they go first so that it is not left
  // pointing at deleted objects.
  if (g_App) {
    g_App->m_Display = nullptr;
    g_App->m_Screen = nullptr;
  }
  if (g_Screen) {
    g_Screen->Destroy();
    g_Screen = nullptr;
  }
  FreeAllACTs();
  if (g_RootGroup) {
    g_RootGroup->Destroy();
    g_RootGroup = nullptr;
  }
  if (g_Display) {
    // Has to be asked while the display still exists, and before its mode is restored;
    // WriteSettings stores the answer as FullScreen.
    g_WindowedAtExit = g_Display->IsWindowed();
    g_Display->RestoreDisplayMode();
    delete g_Display;
    g_Display = nullptr;
  }
  ShutdownSound();
}

void StartDevicesAndRun(const GameMainProc& gameMain);

}  // namespace

// Joins the arguments into one line with the program's full path in front, from which ParseExePath
// later takes the folder. Only the file name comes from argv[0], so "./bin/tavoka" gives "tavoka";
// the folder comes from the platform.
std::string ProgramCommandLine(int argc, char** argv) {
  std::string name = argc > 0 && argv[0] ? argv[0] : "tavoka";
  if (std::size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  std::string line = QuoteArgument(ToCp932(platform::ProgramFolder() + "/" + name));
  for (int i = 1; i < argc; ++i) line += " " + QuoteArgument(ToCp932(argv[i]));
  return line;
}

void InitDevicesAndRun(const GameMainProc& gameMain) {
  try {
    StartDevicesAndRun(gameMain);
  } catch (...) {
    // A set-up step that throws still leaves no device running.
    ShutdownDevices();
    // Rethrown unchanged, so WinMain can still catch an ExceptionHandle by its type.
    throw;
  }
}

namespace {

void StartDevicesAndRun(const GameMainProc& gameMain) {
  InitACT();

  int version = GetDirectXVersion();
  DebugPrintf("DirectX=%X\n", version);
  // The screen, root group, display and sound do not exist yet, so this exit needs no
  // ShutdownDevices. The read speeds still go to the hooks, as AppMain writes the settings after
  // every normal return.
  if (version < 0x700) {
    ShowError("このゲームをプレイするには DirectX7か、それ以上のバーションをインストールする必要があります。");
    KeepReadSpeeds();
    return;
  }

  g_Display = new DxDisplay;
  DisplayChooser chooser;
  if (g_SelectDriver) chooser = SelectDriverDialog;
  if (g_Display->Init(g_Window, kScreenWidth, kScreenHeight, 24, g_GameSettings.FullScreen != 0, chooser,
                      g_RefreshRate) != 0) {
    // Deleted here without recording its state: g_WindowedAtExit stays true, FullScreen is written
    // as 0, and the next start tries a window.
    delete g_Display;
    g_Display = nullptr;
    ShowError("ディスプレイの初期化に失敗しました。");
    KeepReadSpeeds();
    return;
  }
  if (!g_Display->IsWindowed()) g_Window->SetMenuBarShown(false);

  g_Display->ClearBackBuffer(0);
  InitGraphics();
  if (g_NoMmx) SetUseMmx(0);

  g_RootGroup = new DrawGroup;

  SoundConfig sound;
  sound.enable = g_SoundEnable ? 1 : 0;
  // Any setting other than 1 or 2 gives 44100 Hz.
  sound.sampleRate = g_SoundFreq == 1 ? 22050 : g_SoundFreq == 2 ? 11025 : 44100;
  sound.highPriorityThread = g_SoundPriority > 0 ? 1 : 0;
  sound.streamSize = g_StreamSizeSetting;
  g_StreamSize = g_StreamSizeSetting;
  // The sound engine and the input devices report their own failures.
  if (InitSound(sound) != 0) {
    ShutdownDevices();
    KeepReadSpeeds();
    return;
  }
  InputConfig input;
  input.window = g_Window;
  if (!InitDirectInput(input)) {
    ShutdownDevices();
    KeepReadSpeeds();
    return;
  }

  g_GameHooks.applyBgmVolume(g_GameSettings.EnableBgm);
  g_GameHooks.applyVoiceVolume(g_GameSettings.EnableVoice);
  g_GameHooks.applySeVolume(g_GameSettings.EnableSe);
  ApplySpeedSettings();

  auto* screen = new DxDraw::DxScreenSurface32;
  screen->Create(kScreenWidth, kScreenHeight);
  g_Screen = screen;
  SetCursorShape(0);
  // Writes the skip period into g_Screen, so the screen must be assigned first.
  ApplyFrameSkip();
  g_RootGroup->AddChild(g_Screen);
  if (g_App) {
    g_App->m_Display = g_Display;
    g_App->m_Screen = g_Screen;
  }

  try {
    // The whole game runs inside this call. An ExceptionHandle, "Quit" included, is absorbed below
    // so that shut-down and the settings write follow; other exceptions leave through
    // InitDevicesAndRun, which shuts the devices down first.
    gameMain();
  } catch (const ExceptionHandle& e) {
    ReportGameError(e);
  }

  ShutdownDevices();
}

}  // namespace

int AppMain(std::unique_ptr<MainWindow>& main, const std::string& commandLine, const GameMainProc& gameMain) {
  g_CmdLine = commandLine;
  ParseExePath(g_CmdLine);
  g_IniPath = g_ExeDir + "\\tavoka.ini";
  // Comes before ParseCommandLine because it may add the "Options" text to g_CmdLine, which is
  // then parsed like typed switches.
  ReadSettings(g_IniPath);
  // The window reads the debug switch for its menu.
  ParseCommandLine(g_CmdLine);

  g_RootGroup = nullptr;
  g_Screen = nullptr;
  g_SystemArchive = g_ScriptArchive = nullptr;
  main = CreateMainWindow();

  // Every relative path of the program (data, save/, save00.dat, plain streams) starts here.
  platform::SetWorkingFolder(platform::ToNativePath(g_ExeDir));

  // Without a window no device is started, but the settings are still written, so the hooks need
  // the read speeds here too.
  if (main) {
    InitDevicesAndRun(gameMain);
  } else {
    ShowError("ディスプレイの初期化に失敗しました。");
    KeepReadSpeeds();
  }

  WriteSettings(g_IniPath);
  return 0;
}

int WinMain(const std::string& commandLine, const GameMainProc& gameMain) {
  // Needed this early because the folder test and the lock file both use g_ExeDir; AppMain parses
  // the path again from its own copy of the line.
  ParseExePath(commandLine);
  // Every path inside the program is CP932. A folder whose name has none (the command line then
  // holds its UTF-8 bytes) is out of reach, and the lock, settings, data and saves with it. The
  // English line is for the boxes and terminals that cannot show the Japanese one.
  if (!platform::IsFolder(platform::ToNativePath(g_ExeDir))) {
    ShowError("プログラムのあるフォルダのパスに Shift-JIS で表せない文字があります。"
              "別のフォルダに移してから起動してください。\n"
              "The program's folder path holds characters that Shift-JIS cannot represent; "
              "move the program to another folder.");
    return 1;
  }
  // Held in a local until WinMain returns, so a second copy cannot start while this one is still
  // writing the settings.
  std::optional<platform::InstanceLock> lock =
      platform::InstanceLock::Acquire(platform::ToNativePath(g_ExeDir + kInstanceLockFile));
  if (!lock) return 0;  // one copy runs

  CreateMatrixStack(kMatrixStackSize);
  ClearSurfaceTable();

  // Owned here and not in AppMain, so the window outlives an exception thrown there and is closed
  // by the handler.
  std::unique_ptr<MainWindow> main;
  int result;
  try {
    result = AppMain(main, commandLine, gameMain);
    main.reset();
  } catch (const ExceptionHandle& e) {
    // The window goes before the message box opens, so the box does not appear over a dead game
    // window.
    main.reset();
    if (e.type != 1)
      MessageBoxF("Velmaris・体験版 Exception Error", "Type: %d\r\nSource: %s\r\nLine: %d\r\nPtr: %p\r\nMessage: %s",
                  e.type, e.source, e.line, e.ptr, e.message);
    // Also reached for type 1, so a "Quit" that gets this far shows no box but still returns 1.
    result = 1;
  }
  FreeMatrixStack();
  return result;
}
