// scriptcheck: compiles a game's tables and scenario as the engine does and checks that every
// label a command, a table or scene replay names exists behind a page break, and that every
// picture and sound the scenario names is in the game's folders, and that no page holds two
// messages or closes its message before the player has read it, and the run-time rules that
// can be seen in the text: PST numbers, runs of three RJP, questions of at most three SEL, no
// "＃" separator swallowed by the text above it.
//   scriptcheck SCRIPT_DATA_DIR SCRIPT_SOUND_DIR
//   scriptcheck --archive ARCHIVE FOLDER
// The folders hold the development form of the game (Shift-JIS texts). The second form reads a
// packed archive back with the engine's reader: every file of the folder, byte for byte, and
// every PNG decoded. Exit status 1 and one line per problem when something is wrong.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/image_decode.h"
#include "archive/xml_node.h"
#include "foundation/exception.h"
#include "picture_names.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "textscript/opcodes.h"
#include "textscript/script_group.h"

namespace fs = std::filesystem;
using namespace TextScript;

namespace {

int g_problems = 0;

void Problem(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", platform::Cp932ToUtf8(where).c_str(), platform::Cp932ToUtf8(what).c_str());
  ++g_problems;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return text;
}

// The files of a folder as the archives see them: paths with "/" and letters in upper case.
std::set<std::string> FilesIn(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(Upper(fs::relative(entry.path(), root).generic_string()));
  return files;
}

class Checker {
 public:
  Checker(const fs::path& data, const fs::path& sound) : m_pictures(FilesIn(data)), m_sounds(FilesIn(sound)) {}

  void Label(ScriptStateGroup& group, const std::string& where, const std::string& label) {
    try {
      if (!group.FindLabel(label.c_str())) Problem(where, "no label " + label);
    } catch (const ScriptError2& error) {
      Problem(where, std::string(error.text) + " [" + label + "]");
    }
  }

  // A script picture name: any of the engine's extensions.
  void Picture(const std::string& where, const std::string& name) {
    for (const char* extension : {".JPG", ".TIF", ".PNG", ".BMP"})
      if (m_pictures.count(Upper(name) + extension)) return;
    Problem(where, "no picture " + name);
  }

  // A GRP name of 7 or 9 characters: the series' base and one overlay per digit that is not 0.
  void GrpPicture(const std::string& where, const std::string& name) {
    std::vector<std::string> pictures = GrpPictureNames(name);
    if (pictures.empty()) Problem(where, "a GRP picture name has 7 or 9 characters: " + name);
    for (const std::string& picture : pictures) Picture(where, picture);
  }

  // A CHR or CHL name: letter and three pairs, base "H" + pair 1, body and face.
  void CharaPicture(const std::string& where, const std::string& name) {
    if (name.size() != 7) {
      Problem(where, "a character picture name has 7 characters: " + name);
      return;
    }
    std::string letter = name.substr(0, 1), p1 = name.substr(1, 2), p2 = name.substr(3, 2), p3 = name.substr(5, 2);
    if (p1 != "00") Picture(where, "H" + p1 + "0000");
    if (p2 != "00") Picture(where, letter + "00" + p2 + "00");
    if (p3 != "00") Picture(where, letter + "0000" + p3);
  }

  void Sound(const std::string& where, const std::string& folder, const std::string& name) {
    if (name == "00") return;
    if (!m_sounds.count(Upper(folder + "/" + name + ".ogg"))) Problem(where, "no sound " + folder + "/" + name + ".ogg");
  }

 private:
  std::set<std::string> m_pictures, m_sounds;
};

void CheckScenario(ScriptStateGroup& group, Checker& check) {
  bool messageOnPage = false;
  for (ScriptStateNode* node = group.Head(); node; node = node->Next()) {
    // A command's node carries the line after its own.
    std::string where = "_start.txt(" + std::to_string(node->line - 1) + ")";
    switch (node->opcode) {
      case OP_PAGEBREAK: messageOnPage = false; break;
      case OP_MESSAGE:
        // The next message clears the window at once: the player never gets to read this one.
        if (messageOnPage) Problem(where, "a second message on one page replaces the first without a wait");
        messageOnPage = true;
        // Right after text, a line beginning with the full-width number sign is more text.
        if (std::strstr(node->Param(0), "\n＃")) Problem(where, "a \"＃\" line right after text is shown as text");
        break;
      case OP_TOF: case OP_SSL: case OP_END: case OP_END1: case OP_END2:
        // These close the window (or leave the scene) without waiting for the player.
        if (messageOnPage) Problem(where, "the message on this page is taken away before the player reads it");
        break;
      case OP_JMP: check.Label(group, where, node->Param(0)); break;
      case OP_RJP: case OP_SEL: {
        check.Label(group, where, node->Param(0));
        // The first of a run of these commands stands for the whole run.
        if (node->Prev() && node->Prev()->opcode == node->opcode) break;
        int run = 0;
        for (ScriptStateNode* n = node; n && n->opcode == node->opcode; n = n->Next()) ++run;
        if (node->opcode == OP_RJP && run != 3) Problem(where, "RJP: ジャンプ先を３つ指定してください。");
        if (node->opcode == OP_SEL && run > 3) Problem(where, "a question has at most three choices");
        break;
      }
      case OP_PST:
        if (!std::isdigit(static_cast<unsigned char>(node->Param(1)[0]))) Problem(where, "数値を指定してください。");
        break;
      case OP_PJP: check.Label(group, where, node->Param(2)); break;
      case OP_GRP: {
        std::string name = node->Param(0);
        if (Upper(name) != "BLACK" && Upper(name) != "WHITE") check.GrpPicture(where, name);
        break;
      }
      case OP_CHR: case OP_CHL: check.CharaPicture(where, node->Param(0)); break;
      case OP_WAV: check.Sound(where, "bgm", node->Param(0)); break;
      case OP_VOI: check.Sound(where, "voice", node->Param(0)); break;
      case OP_S1A: case OP_S1B: case OP_S2A: case OP_S2B: check.Sound(where, "se", node->Param(0)); break;
      default: break;
    }
  }
  check.Label(group, "_start.txt", "PRSK");
  int index = 0;
  for (IVJUMPTABLENODE* entry = group.jumpTable.Head(); entry; entry = entry->Next(), ++index)
    if (!entry->label.empty()) check.Label(group, "iv.txt jump " + std::to_string(index), entry->label);
  for (IVJUDGETABLENODE* record = group.judgeTable.Head(); record; record = record->Next())
    check.Label(group, "iv.txt #" + std::to_string(record->number), record->label);
}

// The galleries of config.xml: album pictures and replay labels.
void CheckGalleries(ScriptStateGroup& group, Checker& check, const std::string& config) {
  std::unique_ptr<XmlNode> root = ParseXML(config.data(), config.size(), kXmlTrimText);
  if (!root) {
    Problem("config.xml", "not well-formed");
    return;
  }
  for (const char* gallery : {"cgalbum", "sceneplay"}) {
    const XmlNode* node = root->FindChild(gallery);
    if (!node) {
      Problem("config.xml", std::string("no ") + gallery);
      continue;
    }
    for (const XmlNode* page : node->GetChildren("page")) {
      for (const XmlNode* cg : page->GetChildren("cg")) {
        const XmlAttribute* flag = cg->FindAttribute("flag");
        std::string where = std::string("config.xml ") + gallery + " " + (flag ? flag->second : "?");
        if (std::string(gallery) == "sceneplay" && flag) check.Label(group, where, flag->second);
        std::string text = cg->GetText();
        for (std::size_t start = 0; start <= text.size();) {
          std::size_t comma = text.find(',', start);
          std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
          if (!name.empty()) check.GrpPicture(where, name);
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
      }
    }
  }
}

void CheckArchive(const fs::path& archivePath, const fs::path& folder) {
  IArchive* archive = OpenArchive(archivePath.string().c_str());
  if (!archive) {
    Problem(archivePath.string(), "does not open");
    return;
  }
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++count;
    std::string name = fs::relative(entry.path(), folder).generic_string();
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes(LoadFileToMemory(archive, name.c_str(), nullptr, &size));
    std::string expected = ReadFile(entry.path());
    if (!bytes || std::string(reinterpret_cast<char*>(bytes.get()), size) != expected) {
      Problem(archivePath.string(), "does not give back " + name + " as it was packed");
    } else if (entry.path().extension() == ".png" && !LoadPngFromArchive(archive, name.c_str())) {
      Problem(archivePath.string(), name + " does not decode");
    }
  }
  if (archive->EnumFiles().size() != count) Problem(archivePath.string(), "holds other files than " + folder.string());
  archive->Release();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--archive") {
    try {
      CheckArchive(argv[2], argv[3]);
    } catch (const std::exception& error) {
      Problem("scriptcheck", error.what());
    }
    return g_problems ? 1 : 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: scriptcheck SCRIPT_DATA_DIR SCRIPT_SOUND_DIR\n       scriptcheck --archive ARCHIVE FOLDER\n");
    return 2;
  }
  fs::path data = argv[1], sound = argv[2];
  // Compile errors come back in the ExceptionHandle; the engine's debug lines would repeat them.
  platform::SetDebugSink([](const char*) {});
  try {
    Checker check(data, sound);
    ScriptStateGroup group;
    std::string tables = ReadFile(data / "iv.txt"), scenario = ReadFile(data / "_start.txt");
    group.LoadJudgeTables(tables, "iv.txt");
    group.Compile(scenario, "_start.txt");
    CheckScenario(group, check);
    CheckGalleries(group, check, ReadFile(data / "config.xml"));
  } catch (const ExceptionHandle& error) {
    Problem(std::string(error.source) + "(" + std::to_string(error.line) + ")", error.message);
  } catch (const std::exception& error) {
    Problem("scriptcheck", error.what());
  }
  return g_problems ? 1 : 0;
}
