// The small event parser behind the layout files: Shift-JIS characters in, five handlers out.
// It accepts the subset of XML the game's files use: elements, attributes, text with named
// entities, comments, processing instructions, CDATA and a DOCTYPE with <!ENTITY> declarations.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace XML {

// One character at a time: a single byte as its value, a double-byte character as
// lead * 256 + trail, and 0 at the end of the input.
class IReader {
 public:
  virtual ~IReader() = default;
  virtual int GetChar() = 0;
};

}  // namespace XML

// Reads a memory block. A NUL byte ends the input as well; a lead byte that is the last byte
// of the block is returned alone.
class CMemoryReader : public XML::IReader {
 public:
  CMemoryReader(const void* data, std::size_t size)
      : cursor_(static_cast<const unsigned char*>(data)), left_(size) {}
  int GetChar() override;

 private:
  const unsigned char* cursor_;
  std::size_t left_;
};

using XmlAttribute = std::pair<std::string, std::string>;
using XmlAttributes = std::vector<XmlAttribute>;

class XmlParser;

// Each handler returns true to go on or false to stop the parse; a null entry is passed over.
struct XmlHandlers {
  bool (*startDocument)(XmlParser& parser, void* user) = nullptr;
  bool (*text)(XmlParser& parser, void* user, const std::string& text) = nullptr;
  bool (*startElement)(XmlParser& parser, void* user, const std::string& name,
                       const XmlAttributes& attributes) = nullptr;
  bool (*endElement)(XmlParser& parser, void* user, const std::string& name) = nullptr;
  // Processing instructions and comments, with their delimiters.
  bool (*instruction)(XmlParser& parser, void* user, const std::string& text) = nullptr;
};

// Flags bit 0: each text line is trimmed and the lines of a text are joined with one LF.
constexpr unsigned kXmlTrimText = 1;

class XmlParser {
 public:
  enum Result { kOk = 0, kStopped = 1, kSyntaxError = 2 };

  // kOk when the input ended outside a tag with no element open; kStopped when a handler
  // returned false; kSyntaxError for malformed input, an input that ended inside a tag, or
  // one that ended with elements open.
  int Parse(XML::IReader& reader, const XmlHandlers& handlers, void* user, unsigned flags);

  // Keeps the first definition of a name.
  void AddEntity(std::string_view name, std::string_view value);
  // The value of a declared entity (names compared without case), or "?".
  std::string LookupEntity(std::string_view name) const;

  int Line() const { return line_; }

 private:
  enum class State { Text, Tag, Declarations };

  int GetChar();
  void UngetChar(int c);
  void SkipSpace();
  std::string ReadName();
  bool ReadEntityReference(std::string& out);
  bool ReadQuoted(int quote, std::string& out);
  bool ReadDelimited(char mark, std::string& content, bool entities);
  void FinishLine(bool lineEnd);

  int ReadText();
  int ReadTag();
  int ReadStartTag();
  int ReadDeclaration();
  int ReportText(const std::string& text);
  int ReportInstruction(const std::string& text);

  XML::IReader* reader_ = nullptr;
  const XmlHandlers* handlers_ = nullptr;
  void* user_ = nullptr;
  unsigned flags_ = 0;
  int line_ = 1;
  bool ended_ = false;
  std::vector<int> pushedBack_;
  std::unordered_map<std::string, std::string> entities_;  // by the name with its case folded

  State state_ = State::Text;
  int openElements_ = 0;
  std::string text_;
  std::string currentLine_;
  bool elementStarted_ = false;
};

// Removes leading and trailing blanks, tabs and LFs.
std::string XmlTrimSpace(std::string_view text);
