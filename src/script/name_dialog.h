// The hero's name dialog "主人公名変更": family and given name, each typed at most 8 bytes, stored
// into g_SystemData (up to 63 bytes) only when both are given.
#pragma once

#include <string>

#include "script/dialog_model.h"

inline constexpr std::size_t kNameEditBytes = 8;

class NameDialog : public DialogModel {
 public:
  NameDialog();  // both edits from g_SystemData

  std::string familyName, givenName;

  void PressOk();  // nothing unless both names hold a character
};

void ShowNameDialog();
