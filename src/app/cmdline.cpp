/*
 * Splits a command line into tokens and turns them into the global paths and switches. CmdLine
 * hands out tokens one by one: NextArg takes them from NextToken and, at one that begins with "@",
 * opens the named file and takes ReadResponseToken's tokens in its place until the file ends, then
 * goes on with the text. ParseCommandLine runs on that merged stream, while ParseExePath reads the
 * text alone and opens no file. state_ tells which source is in use, and file_ is held open only
 * for state 2.
 */
#include "app/cmdline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/settings.h"
#include "foundation/file_util.h"
#include "pixel/blit.h"  // g_NoMmx
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/text.h"

std::string g_CmdLine;
std::string g_ExePath;
std::string g_ExeDir;
std::string g_IniPath;

int g_SelectDriver = 0;
int g_ForceArchives = 0;
int g_DebugLevel = 0;
int g_SoundEnable = 1;
int g_SwitchE = 0;
int g_SwitchI = 0;
std::string g_OptionText;

namespace {

// Only a regular file is read: a folder reads as nothing, a device such as /dev/zero grows one
// token without end, and opening a FIFO would wait for a writer (hence O_NONBLOCK).
std::FILE* OpenResponseFile(const std::string& nativePath) {
  int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "r");
  if (!file) ::close(fd);
  return file;
}

}  // namespace

CmdLine::CmdLine(std::string text) : text_(std::move(text)) {}

CmdLine::~CmdLine() {
  if (file_) std::fclose(file_);
}

std::optional<std::string> CmdLine::NextArg() {
  for (;;) {
    if (state_ == 0) return std::nullopt;
    if (state_ == 2) {
      // Tokens from the file go straight to the caller, so one that begins with "@" opens no
      // further file.
      if (std::optional<std::string> token = ReadResponseToken(file_)) return token;
      std::fclose(file_);
      file_ = nullptr;
      // Back to the command line even when NextToken had set 0 for an "@name" that ended the text;
      // the next call finds nothing left and sets 0 again.
      state_ = 1;
      continue;
    }
    std::optional<std::string> token = NextToken();
    if (!token) return std::nullopt;
    if (token->empty() || (*token)[0] != '@') return token;
    std::string name = token->substr(1);
    file_ = OpenResponseFile(platform::ToNativePath(name));
    if (!file_) {
      platform::ShowMessageBox("Error", "File not found '" + name + "'", platform::MessageBoxButtons::Ok,
                               platform::MessageBoxIcon::Warning);
      std::exit(1);
    }
    state_ = 2;
  }
}

std::optional<std::string> CmdLine::NextToken() {
  while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) ++position_;
  if (position_ >= text_.size()) {
    state_ = 0;
    return std::nullopt;
  }
  std::string token;
  bool quoted = false;
  while (position_ < text_.size()) {
    char c = text_[position_];
    if (!quoted && (c == ' ' || c == '\t')) break;
    // A quote after a backslash is literal and does not switch quoting; before anything else the
    // backslash is kept. So "x y"\"z is the single token x y"z.
    if (c == '\\' && position_ + 1 < text_.size() && text_[position_ + 1] == '"') {
      token += '"';
      position_ += 2;
    } else if (c == '"') {
      quoted = !quoted;
      ++position_;
    } else {
      token += c;
      ++position_;
    }
  }
  if (position_ >= text_.size()) state_ = 0;
  return token;
}

std::optional<std::string> ReadResponseToken(std::FILE* file) {
  int c = std::fgetc(file);
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = std::fgetc(file);
  if (c == EOF) return std::nullopt;
  std::string token;
  bool quoted = false;
  while (c != EOF && c != '\n' && c != '\r') {
    if (!quoted && (c == ' ' || c == '\t')) break;
    if (c == '\\') {
      int next = std::fgetc(file);
      if (next == '"') {
        token += '"';
        c = std::fgetc(file);
        continue;
      }
      token += '\\';
      // The character after the backslash has already been read, so the loop tests it anew: it may
      // be another backslash, a separator or the end of the file.
      c = next;
      continue;
    }
    if (c == '"') quoted = !quoted;
    else token += static_cast<char>(c);
    c = std::fgetc(file);
  }
  return token;
}

namespace {

void TakeExePath(const std::string& token) {
  g_ExePath = token;
  std::string dir(token.size() + 2, '\0');
  RebuildPath(dir.data(), dir.size(), token.c_str(), nullptr, nullptr, "", "");
  // c_str() ends the copy at the first NUL, which drops the unused zeros of the buffer.
  g_ExeDir = dir.c_str();
}

}  // namespace

void ParseExePath(const std::string& text) {
  CmdLine line(text);
  while (std::optional<std::string> token = line.NextToken()) {
    if (token->empty() || (*token)[0] != '-') {
      TakeExePath(*token);
      return;
    }
  }
}

void ParseCommandLine(const std::string& text) {
  CmdLine line(text);
  bool havePath = false;
  while (std::optional<std::string> token = line.NextArg()) {
    if (token->empty() || (*token)[0] != '-') {
      if (!havePath) TakeExePath(*token);
      havePath = true;
      continue;
    }
    if (token->size() > 2 && (*token)[1] == '-' && platform::EqualsNoCaseAscii(token->substr(2), "SELDRIVER")) {
      g_SelectDriver = 1;
      continue;
    }
    switch (platform::ToUpperAscii(token->size() > 1 ? (*token)[1] : '\0')) {
      case 'A': g_ForceArchives = 1; break;
      case 'D': g_DebugLevel = (token->size() > 2 && (*token)[2] == '2') ? 2 : 1; break;
      case 'E': g_SwitchE = 1; break;
      case 'I': g_SwitchI = 1; break;
      case 'M': g_NoMmx = 1; break;
      // This case needs a second character, so substr(2) is in range; a bare "-O" leaves the text
      // empty.
      case 'O': g_OptionText = token->substr(2); break;
      case 'S': g_SoundEnable = 0; break;
      case 'W': g_GameSettings.FullScreen = 0; break;
      default: break;
    }
  }
}
