/*
 * Parses XML as a stream of events. Characters come from the reader through GetChar, which handles
 * pushed-back characters and line ends, and Parse repeats a small state machine over text, tags
 * and DOCTYPE declarations. Each step consumes a piece of input, sets the next state and may call
 * a handler; a handler that returns false stops the parse. The count openElements_ ties the steps
 * together, because the input may only end when it is back at 0.
 */
#include "archive/xml_reader.h"

#include "platform/text.h"

namespace {

// Has to differ from every result Parse can return, since Parse ends on any other value.
constexpr int kContinue = -1;

// Values above 0xFF are double-byte characters and all count as name characters. Of the ASCII
// punctuation only "_" and ":" do, so "-" or "." ends a name.
bool IsNameChar(int c) {
  return c > 0xFF || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c == ':';
}

// Undoes the packing of CMemoryReader::GetChar: 0x8341 is written as the bytes 0x83 and 0x41.
void AppendChar(std::string& out, int c) {
  if (c > 0xFF) out += static_cast<char>(c >> 8);
  out += static_cast<char>(c & 0xFF);
}

}  // namespace

// Returns 0 at the end, which callers cannot tell from a NUL byte in the data. A double-byte
// character comes back as one value above 0xFF, so its trail byte can never be taken for markup. A
// lead byte that is the last byte is returned alone.
int CMemoryReader::GetChar() {
  if (left_ == 0) return 0;
  const unsigned char c = *cursor_++;
  --left_;
  if (platform::IsLeadByte(c) && left_ > 0) {
    const unsigned char trail = *cursor_++;
    --left_;
    return c * 256 + trail;
  }
  return c;
}

std::string XmlTrimSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // Trail bytes are never blanks, tabs or LFs, so cutting at the last other byte keeps
  // double-byte characters whole.
  const std::size_t last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

void XmlParser::AddEntity(std::string_view name, std::string_view value) {
  // The first value for a name wins, and upper-casing the key makes names match without ASCII
  // case.
  entities_.try_emplace(platform::UpperCaseAscii(name), value);
}

std::string XmlParser::LookupEntity(std::string_view name) const {
  auto found = entities_.find(platform::UpperCaseAscii(name));
  // An unknown entity becomes a question mark instead of failing the parse.
  return found == entities_.end() ? "?" : found->second;
}

// Folds CR LF into one LF, while a lone CR stays a CR. Pushed-back characters come first, the
// latest one before the others.
int XmlParser::GetChar() {
  auto raw = [this] {
    if (!pushedBack_.empty()) {
      const int c = pushedBack_.back();
      pushedBack_.pop_back();
      return c;
    }
    if (ended_) return 0;
    const int c = reader_->GetChar();
    ended_ = c == 0;  // a NUL ends the input for good
    return c;
  };
  int c = raw();
  if (c == '\r') {
    const int next = raw();
    if (next == '\n') {
      c = '\n';
    } else {
      // Goes straight onto the stack because raw() has not counted a line for it; UngetChar would
      // lower line_ wrongly if it is a CR.
      pushedBack_.push_back(next);
    }
  }
  if (c == '\n' || c == '\r') ++line_;
  return c;
}

void XmlParser::UngetChar(int c) {
  // Reverses GetChar, including its line count. Several characters have to be pushed back in
  // reverse order of reading.
  pushedBack_.push_back(c);
  if (c == '\n' || c == '\r') --line_;
}

void XmlParser::SkipSpace() {
  for (;;) {
    const int c = GetChar();
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      UngetChar(c);
      return;
    }
  }
}

// May return an empty name, so callers that need one test for it. The character that ends the name
// stays unread.
std::string XmlParser::ReadName() {
  std::string name;
  for (;;) {
    const int c = GetChar();
    if (!IsNameChar(c)) {
      UngetChar(c);
      return name;
    }
    AppendChar(name, c);
  }
}

// After "&": the name runs to the next ";". False when the input ends first.
bool XmlParser::ReadEntityReference(std::string& out) {
  std::string name;
  for (;;) {
    const int c = GetChar();
    if (c == 0) return false;
    if (c == ';') break;
    AppendChar(name, c);
  }
  // The value is appended as it is and not scanned again, so an entity that stands for "<" yields
  // text and never opens a tag.
  out += LookupEntity(name);
  return true;
}

// After the opening quote. A LF, CR, tab or the end of the input ends the value early.
bool XmlParser::ReadQuoted(int quote, std::string& out) {
  for (;;) {
    const int c = GetChar();
    if (c == quote || c == '\n' || c == '\r' || c == '\t' || c == 0) return true;
    if (c == '&') {
      if (!ReadEntityReference(out)) return false;
      continue;
    }
    AppendChar(out, c);
  }
}

// Content up to two marks followed by ">", the marks taken as pairs from the left; a pair
// that is not followed by ">" keeps one mark. False when the input ends first.
bool XmlParser::ReadDelimited(char mark, std::string& content, bool entities) {
  for (;;) {
    const int c = GetChar();
    if (c == 0) return false;
    if (c == mark) {
      const int next = GetChar();
      if (next == mark) {
        const int after = GetChar();
        if (after == '>') return true;
        UngetChar(after);
      } else {
        // A single mark is content, and the character after it is read again: "x]y]]>" gives
        // "x]y".
        UngetChar(next);
      }
      content += mark;
      continue;
    }
    if (entities && c == '&') {
      if (!ReadEntityReference(content)) return false;
      continue;
    }
    AppendChar(content, c);
  }
}

// Moves the current line into text_, at each LF and before each "<". When trimming, blank lines
// vanish and the others are joined by one LF: "  a  ", an empty line and "  b" give "a", LF, "b".
// Otherwise a line is kept as it stands unless it is blank.
void XmlParser::FinishLine(bool lineEnd) {
  if (flags_ & kXmlTrimText) {
    const std::string trimmed = XmlTrimSpace(currentLine_);
    if (!trimmed.empty()) {
      if (!text_.empty()) text_ += '\n';
      text_ += trimmed;
    }
  } else {
    if (lineEnd) currentLine_ += '\n';
    if (currentLine_.find_first_not_of(" \t\n") != std::string::npos) text_ += currentLine_;
  }
  currentLine_.clear();
}

// Resets all parsing state, so one parser can be used for several documents in turn. The reader
// and handlers are kept as pointers and have to outlive the call.
int XmlParser::Parse(XML::IReader& reader, const XmlHandlers& handlers, void* user, unsigned flags) {
  reader_ = &reader;
  handlers_ = &handlers;
  user_ = user;
  flags_ = flags;
  line_ = 1;
  ended_ = false;
  pushedBack_.clear();
  entities_.clear();
  // These go in before the document is read; since AddEntity keeps the first value, a declaration
  // in the document cannot replace them.
  AddEntity("lt", "<");
  AddEntity("gt", ">");
  AddEntity("amp", "&");
  AddEntity("quot", "\"");
  AddEntity("apos", "'");
  state_ = State::Text;
  openElements_ = 0;
  text_.clear();
  currentLine_.clear();
  elementStarted_ = false;

  if (handlers.startDocument && !handlers.startDocument(*this, user)) return kStopped;
  for (;;) {
    int result = kContinue;
    switch (state_) {
      case State::Text: result = ReadText(); break;
      case State::Tag: result = ReadTag(); break;
      case State::Declarations: result = ReadDeclaration(); break;
    }
    if (result != kContinue) return result;
  }
}

int XmlParser::ReadText() {
  const int c = GetChar();
  switch (c) {
    case 0:
      // An empty document therefore ends without an error, and no element is ever reported.
      return openElements_ == 0 ? kOk : kSyntaxError;
    case '&':
      return ReadEntityReference(currentLine_) ? kContinue : kSyntaxError;
    case '\n':
      FinishLine(true);
      return kContinue;
    case '<': {
      FinishLine(false);
      const std::string text = std::move(text_);
      text_.clear();
      // Raised for every "<" before its kind is known; only a start tag leaves it raised. For an
      // element a that holds a self-closing b, it goes 1 at a, 2 and back to 1 at b, then 2 and
      // down to 0 at the end tag of a.
      ++openElements_;
      state_ = State::Tag;
      // Text before the first element is discarded here.
      if (elementStarted_ && !text.empty()) return ReportText(text);
      return kContinue;
    }
    default:
      AppendChar(currentLine_, c);
      return kContinue;
  }
}

int XmlParser::ReportText(const std::string& text) {
  if (handlers_->text && !handlers_->text(*this, user_, text)) return kStopped;
  return kContinue;
}

int XmlParser::ReportInstruction(const std::string& text) {
  if (handlers_->instruction && !handlers_->instruction(*this, user_, text)) return kStopped;
  return kContinue;
}

// After "<", with the element count already raised for it.
int XmlParser::ReadTag() {
  int c = GetChar();
  if (c == '?') {
    // The handler receives the instruction whole, with its opening and closing marks.
    std::string content = "<?";
    do {
      c = GetChar();
      if (c == 0) return kSyntaxError;
      AppendChar(content, c);
    } while (c != '>');
    --openElements_;
    state_ = State::Text;
    return ReportInstruction(content);
  }
  if (c == '!') {
    c = GetChar();
    if (c == '-') {
      std::string content;
      if (GetChar() != '-' || !ReadDelimited('-', content, false)) return kSyntaxError;
      --openElements_;
      state_ = State::Text;
      // ReadDelimited leaves the delimiters out of content, so they are put back for the handler.
      return ReportInstruction("<!--" + content + "-->");
    }
    if (c == '[') {
      std::string content;
      // The conditions consume input, so their order matters. Entity references are expanded in
      // this content, and it is reported directly, without the trimming of FinishLine.
      if (!platform::EqualsNoCaseAscii(ReadName(), "CDATA") || GetChar() != '[' ||
          !ReadDelimited(']', content, true)) {
        return kSyntaxError;
      }
      --openElements_;
      state_ = State::Text;
      return ReportText(content);
    }
    UngetChar(c);
    if (!platform::EqualsNoCaseAscii(ReadName(), "DOCTYPE")) return kSyntaxError;
    SkipSpace();
    ReadName();  // the root element's name is not checked
    SkipSpace();
    if (GetChar() != '[') return kSyntaxError;
    // The count raised for this "<" stays up until ReadDeclaration meets the closing "]>".
    state_ = State::Declarations;
    return kContinue;
  }
  if (c == '/') {
    SkipSpace();
    const std::string name = ReadName();
    if (name.empty() || GetChar() != '>') return kSyntaxError;
    openElements_ -= 2;  // this tag's "<" and the element it closes
    if (openElements_ < 0) return kSyntaxError;
    state_ = State::Text;
    if (handlers_->endElement && !handlers_->endElement(*this, user_, name)) return kStopped;
    return kContinue;
  }
  UngetChar(c);
  return ReadStartTag();
}

int XmlParser::ReadStartTag() {
  SkipSpace();
  const std::string name = ReadName();
  if (name.empty()) return kSyntaxError;
  // From here on, ReadText reports the text it collects.
  elementStarted_ = true;
  XmlAttributes attributes;
  for (;;) {
    SkipSpace();
    const int c = GetChar();
    if (c == 0) return kSyntaxError;
    if (c == '>') {
      state_ = State::Text;
      if (handlers_->startElement && !handlers_->startElement(*this, user_, name, attributes)) return kStopped;
      return kContinue;
    }
    if (c == '/') {
      if (GetChar() != '>') return kSyntaxError;
      // No end tag will follow, so the count drops here and both handlers are called, which keeps
      // start and end events paired.
      --openElements_;
      state_ = State::Text;
      if (handlers_->startElement && !handlers_->startElement(*this, user_, name, attributes)) return kStopped;
      if (handlers_->endElement && !handlers_->endElement(*this, user_, name)) return kStopped;
      return kContinue;
    }
    if (!IsNameChar(c)) continue;  // stray characters inside a tag are passed over
    // Puts back the first character of the name, so ReadName cannot return an empty one.
    UngetChar(c);
    XmlAttribute attribute;
    attribute.first = ReadName();
    SkipSpace();
    if (GetChar() != '=') return kSyntaxError;
    SkipSpace();
    const int quote = GetChar();
    if ((quote != '"' && quote != '\'') || !ReadQuoted(quote, attribute.second)) return kSyntaxError;
    // Repeated names are all kept, in document order.
    attributes.push_back(std::move(attribute));
  }
}

// Inside the "[...]" of a DOCTYPE: entity declarations and comments.
int XmlParser::ReadDeclaration() {
  // Handles one declaration or comment per call; the state stays at Declarations until "]>".
  SkipSpace();
  int c = GetChar();
  if (c == ']') {
    SkipSpace();
    if (GetChar() != '>') return kSyntaxError;
    --openElements_;
    state_ = State::Text;
    return kContinue;
  }
  if (c != '<' || GetChar() != '!') return kSyntaxError;
  c = GetChar();
  if (c == '-') {
    do {
      c = GetChar();
      if (c == 0) return kSyntaxError;
    } while (c != '>');
    return kContinue;
  }
  UngetChar(c);
  if (!platform::EqualsNoCaseAscii(ReadName(), "ENTITY")) return kSyntaxError;
  SkipSpace();
  const std::string name = ReadName();
  SkipSpace();
  const int quote = GetChar();
  std::string value;
  // ReadQuoted expands references now, not at use: a value of "x" followed by a reference to amp
  // is stored as "x&". A reference to an entity declared further down is stored as "?".
  if ((quote != '"' && quote != '\'') || !ReadQuoted(quote, value)) return kSyntaxError;
  SkipSpace();
  if (GetChar() != '>') return kSyntaxError;
  AddEntity(name, value);
  return kContinue;
}
