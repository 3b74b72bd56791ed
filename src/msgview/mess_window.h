// The window that shows the story's text: a half-transparent background sprite and, inset by
// margins, a message view; it opens and closes with an effect stepped once per frame as an ACT.
#pragma once

#include <cstdint>

#include "dxdraw/sprite.h"
#include "msgview/mess_view2.h"

struct ACT;

namespace TextScript {

enum MessWindowEffect : std::uint32_t {
  MESSWIN_AT_ONCE = 0,
  MESSWIN_FADE = 1,
  MESSWIN_WIPE_H = 2,
  MESSWIN_WIPE_V = 3,
};

class DxMessWindow : public DxDraw::DxDrawGroup {
 public:
  // A black background of width × height blended at level 128, and a text view of
  // (width − left − right) × (height − top − bottom) at (left, top); anti-aliased non-zero
  // gives the view TEXT_ANTIALIAS.
  DxMessWindow(int width, int height, int left, int right, int top, int bottom, int antialiased);

  // The caller runs the ACT (RunACT) once per frame until its state is -1, then frees it.
  ACT* Open();
  ACT* Close();
  // The same, stepped here with WaitFrame in between.
  void OpenAndWait();
  void CloseAndWait();
  // The view's wait cursor; an Escape hides the window until Enter, Escape or the left button,
  // then the cursor runs again. The keys that ended the wait.
  std::uint32_t WaitKeyHide(int kind, int channel);
  // Fills the background and, for skins 1 and 2, frames it with the 16 × 16 pieces of the 64 × 64
  // skin at (128, 0) or (192, 0) of the system picture.
  void SetFrameSkin(int skin);

  DxDraw::DxSurfaceSprite32* background = nullptr;
  DxMessView2* textView = nullptr;
  std::uint32_t effect = MESSWIN_AT_ONCE;
  std::uint32_t delayBase = 0;  // ms per character at 100 % message speed
  std::int32_t skinX = 0;
  std::int32_t skinY = 0;
};

}  // namespace TextScript
