// How a dialog's model ends: once a button ends it, the drawing closes the dialog with Result.
#pragma once

class DialogModel {
 public:
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  // "ｷｬﾝｾﾙ", Escape or the close box.
  void PressCancel() { End(-1); }

 protected:
  void End(int result) {
    ended_ = true;
    result_ = result;
  }

 private:
  bool ended_ = false;
  int result_ = -1;
};
