/*
 * Parses small XML documents and checks the result at two levels. Parse goes through ParseXML and
 * looks at the finished tree of nodes, where a document that breaks the syntax shows up as a null
 * root. ParseEvents runs XmlParser directly over a CMemoryReader and records the handler calls, so
 * it also sees the status code, comments, instructions and text after the root. The remaining
 * tests check the reader and the trimming helper by themselves. The tests share no state; the
 * table and the config test also pass their documents on as fuzz seeds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "archive/xml_node.h"
#include "archive/xml_reader.h"
#include "support/temp_dir.h"

namespace {

// Trimming is on for all tree tests; the untrimmed mode is tested through ParseEvents, which takes
// the flags. The length goes along with the pointer, so a document may hold a NUL byte.
std::unique_ptr<XmlNode> Parse(std::string_view document) {
  return ParseXML(document.data(), document.size(), kXmlTrimText);
}

// The text children of the root, in order.
std::vector<std::string> TextChildren(const XmlNode& node) {
  std::vector<std::string> texts;
  for (const auto& child : node.Children()) {
    if (child->GetType() == XmlNode::kText) texts.push_back(child->Text());
  }
  return texts;
}

using Texts = std::vector<std::string>;

// One document each, with the text children of its root, or nullopt where it gives null.
struct XmlCase {
  // Doubles as the seed's name and the test's suffix, so it must be unique and hold only letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  std::string_view document;
  // Empty Texts and nullopt differ: "<a><b/></a>" parses to a root without text, while nullopt
  // expects no root at all.
  std::optional<Texts> texts;
};

class XmlDocuments : public testing::TestWithParam<XmlCase> {};

TEST_P(XmlDocuments, GiveTheRootsTextChildrenOrNull) {
  const XmlCase& c = GetParam();
  support::AddFuzzSeed("xml_fuzz", c.name, c.document);
  auto root = Parse(c.document);
  // Null cases must return here, since the checks below dereference root.
  if (!c.texts) {
    EXPECT_EQ(root, nullptr);
    return;
  }
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(TextChildren(*root), *c.texts);
}

constexpr std::nullopt_t kNull = std::nullopt;

// In doctype_entity the first declaration of who wins and its value is expanded too: "W&amp;X"
// becomes "W&X", and "!" follows from the document. Undeclared and numeric references each become
// "?" instead of failing, but a reference without its semicolon gives null. In crlf_lines "\r\n"
// becomes "\n" while a lone "\r" stays in the text. In comment_with_three_hyphens the "--->" does
// not close the comment, so "b" still belongs to it and only "c" is text.
INSTANTIATE_TEST_SUITE_P(
    Table, XmlDocuments,
    testing::Values(
        XmlCase{"trimmed_lines", "<a>\n  word  \n  second\n   \n</a>", Texts{"word\nsecond"}},
        XmlCase{"amp_between_letters", "<a>x&amp;y</a>", Texts{"x&y"}},
        XmlCase{"undeclared_entity", "<a>x&nbsp;y</a>", Texts{"x?y"}},
        XmlCase{"numeric_reference", "<a>&#65;</a>", Texts{"?"}},
        XmlCase{"entity_names_fold_case", "<a>&LT;</a>", Texts{"<"}},
        XmlCase{"text_comment_text", "<a>one<!-- note -->two</a>", Texts{"one", "two"}},
        XmlCase{"empty_element", "<a><b/></a>", Texts{}},
        XmlCase{"comment_with_three_hyphens", "<a><!-- a --->b -->c</a>", Texts{"c"}},
        XmlCase{"cdata_untrimmed", "<a><![CDATA[ x &amp; ]y ]]></a>", Texts{" x & ]y "}},
        XmlCase{"text_before_root_dropped", "lead<a>in</a>tail", Texts{"in"}},
        XmlCase{"crlf_lines", "<a>one\r\ntwo\rthree</a>", Texts{"one\ntwo\rthree"}},
        XmlCase{"doctype_entity",
                "<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n <!-- c -->\n <!ENTITY who \"W&amp;X\">\n"
                " <!ENTITY who \"later\">\n]>\n<a>&who;!</a>",
                Texts{"W&X!"}},
        XmlCase{"left_open", "<a><b></b>", kNull},
        XmlCase{"inside_tag", "<a x=\"1\"", kNull},
        XmlCase{"entity_without_semicolon", "<a>x&amp", kNull},
        XmlCase{"entity_in_value_without_semicolon", "<a x=\"&amp", kNull},
        XmlCase{"empty_end_tag", "<a></ >", kNull},
        XmlCase{"end_tag_without_element", "</a>", kNull},
        XmlCase{"extra_end_tag", "<a></a></a>", kNull},
        XmlCase{"empty_start_tag", "< >", kNull},
        XmlCase{"unknown_bang_form", "<a><!ELEMENT x></a>", kNull},
        XmlCase{"doctype_without_subset", "<!DOCTYPE a><a/>", kNull},
        XmlCase{"bad_declaration", "<!DOCTYPE a [ <!ATTLIST x> ]><a/>", kNull},
        XmlCase{"unterminated_comment", "<a><!-- x", kNull},
        XmlCase{"cdata_misspelt", "<a><![CDATX[x]]></a>", kNull},
        XmlCase{"attribute_without_value", "<a x></a>", kNull},
        XmlCase{"nul_ends_input", std::string_view("<a>\0</a>", 8), kNull}),
    [](const testing::TestParamInfo<XmlCase>& info) { return std::string(info.param.name); });

TEST(ParseXML, EmptyElementKeepsItsAttributesAndHasNoChildren) {
  auto root = Parse("<root><item a=\"1\" b='two'/></root>");
  ASSERT_NE(root, nullptr);
  XmlNode* item = root->FindChild("item");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->Children().empty());
  EXPECT_EQ(item->Parent(), root.get());
  // Both quote styles are accepted, and the attributes compare in document order.
  EXPECT_EQ(item->Attributes(), (XmlAttributes{{"a", "1"}, {"b", "two"}}));
}

TEST(ParseXML, StartTagToleratesAttributesRightAfterTheNameAndStrayCharacters) {
  // The commas are passed over, and w follows the closing quote of z with no blank between them;
  // all four attributes must still arrive.
  auto root = Parse("<a x=\"1\",y=\"2\" , z='3'w=\"4\">t</a>");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Attributes(), (XmlAttributes{{"x", "1"}, {"y", "2"}, {"z", "3"}, {"w", "4"}}));
  // A tab ends a quoted value early and is not kept.
  auto tabbed = Parse("<a x=\"1\t\">t</a>");
  ASSERT_NE(tabbed, nullptr);
  EXPECT_EQ(tabbed->FindAttribute("x")->second, "1");
}

TEST(ParseXML, GetTextJoinsTextChildren) {
  auto root = Parse("<a>one<!-- x -->two<b/>three</a>");
  ASSERT_NE(root, nullptr);
  // The comment and <b/> split the text into three nodes, which are joined with nothing between
  // them. An element without text gives an empty string, as b shows below.
  EXPECT_EQ(root->GetText(), "onetwothree");
  EXPECT_EQ(root->FindChild("b")->GetText(), "");
}

TEST(ParseXML, NamesFoldAsciiCaseButNotFullWidthForms) {
  auto root = Parse("<r><A k=\"1\"/><b/><Ｃ/></r>");
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->FindChild("a"), nullptr);
  EXPECT_NE(root->FindChild("B"), nullptr);
  EXPECT_NE(root->FindChild("Ｃ"), nullptr);
  EXPECT_EQ(root->FindChild("C"), nullptr);
  EXPECT_EQ(root->FindChild("ｃ"), nullptr);
  EXPECT_EQ(root->FindChild("a")->FindAttribute("K")->second, "1");
  // k belongs to the child A, so asking the root for it gives null: the search does not descend.
  EXPECT_EQ(root->FindAttribute("k"), nullptr);
}

TEST(ParseXML, GetChildrenListsEveryMatchInDocumentOrder) {
  auto root = Parse("<r><p n=\"1\"/><q/><P n=\"2\"/><p n=\"3\"/></r>");
  ASSERT_NE(root, nullptr);
  std::vector<std::string> order;
  // Matching folds case, so P counts as p, and q is passed over. Document order matters to callers
  // that read repeated elements as a list.
  for (XmlNode* p : root->GetChildren("p")) order.push_back(p->FindAttribute("n")->second);
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(root->GetChildren("none").empty());
}

TEST(ParseXML, DocumentWithoutElementGivesNullAndASecondRootReplacesTheFirst) {
  EXPECT_EQ(Parse(""), nullptr);
  EXPECT_EQ(Parse("<?xml version=\"1.0\"?>\n<!-- only -->"), nullptr);
  // Two top-level elements are no error; the later one is the root that is returned.
  auto root = Parse("<first/><second/>");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "second");
}

TEST(ParseXML, ShiftJisConfigIsQueriedWithMixedCaseNames) {
  const std::string config =
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
      "<config>\r\n"
      "  <System>\r\n"
      "    <name first=\"山田\" last=\"太郎\"/>\r\n"
      "    <title menu=\"520,300\"/>\r\n"
      "    <bgm mode=\"TITLE\" name=\"bgm01\"/>\r\n"
      "    <chr><pos name=\"*\" x=\"400\"/></chr>\r\n"
      "  </System>\r\n"
      "  <cgalbum width=\"140\"><page><cg pos=\"10,20\" flag=\"表示\">cg01,cg02</cg></page></cgalbum>\r\n"
      "</config>\r\n";
  support::AddFuzzSeed("xml_fuzz", "config", config);
  auto root = Parse(config);
  ASSERT_NE(root, nullptr);
  XmlNode* system = root->FindChild("SYSTEM");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->FindChild("Name")->FindAttribute("FIRST")->second, "山田");
  EXPECT_EQ(system->FindChild("name")->FindAttribute("Last")->second, "太郎");
  EXPECT_EQ(system->FindChild("Title")->FindAttribute("menu")->second, "520,300");
  EXPECT_EQ(system->FindChild("chr")->FindChild("POS")->FindAttribute("x")->second, "400");
  // Each FindChild goes one level down, so the path names page as well as CG.
  XmlNode* cg = root->FindChild("CGAlbum")->FindChild("page")->FindChild("CG");
  ASSERT_NE(cg, nullptr);
  EXPECT_EQ(cg->FindAttribute("flag")->second, "表示");
  EXPECT_EQ(cg->GetText(), "cg01,cg02");
}

TEST(ParseXML, DeepNestingIsBuiltAndFreedWithoutRecursion) {
  // Even at 48 bytes a level, a recursive walk would need 9.6 MB of stack, more than the 8 MB a
  // Linux main thread usually gets.
  constexpr int kDepth = 200000;
  std::string document;
  for (int i = 0; i < kDepth; ++i) document += "<a>";
  for (int i = 0; i < kDepth; ++i) document += "</a>";
  auto root = Parse(document);
  ASSERT_NE(root, nullptr);
  // Frees the tree inside the test, so that a destructor recursing through the children would fail
  // here.
  root.reset();
}

TEST(ParseXML, ManyEntityDeclarationsKeepTheFirstDefinitionWithoutCase) {
  // 100,000 declarations (2.8 MB): each declaration and reference is one look-up, not a scan.
  constexpr int kCount = 100000;
  std::string document = "<!DOCTYPE a [\n";
  for (int i = 0; i < kCount; ++i) document += "<!ENTITY name" + std::to_string(i) + " \"v" + std::to_string(i) + "\">\n";
  // A later definition in another case is ignored; "\x83\x41" and "\x83\x61" are two characters
  // whose trail bytes look like "A" and "a", so they are two names.
  document += "<!ENTITY NAME7 \"later\"><!ENTITY \x83\x41 \"one\"><!ENTITY \x83\x61 \"two\">\n]>\n";
  // The declared names end at name99999, so name100000 is unknown and gives "?". Name7 finds name7
  // with its first value, "v7", not "later".
  document += "<a>&name99999;&Name7;&\x83\x41;&\x83\x61;&name100000;</a>";
  auto root = Parse(document);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetText(), "v99999v7onetwo?");
}

// Records every handler call, to check what the tree builder leaves out.
struct Recorder {
  std::vector<std::string> events;
  // The count of events at which Add returns false; -1 never matches, because the count is at
  // least 1 when it is compared.
  int stopAt = -1;

  // The event is stored before the answer is given, so a stopped run still lists the call that
  // stopped it.
  bool Add(std::string event) {
    events.push_back(std::move(event));
    return static_cast<int>(events.size()) != stopAt;
  }
  // The cast is valid only because ParseEvents passes a Recorder as the user pointer.
  static Recorder& Of(void* user) { return *static_cast<Recorder*>(user); }
  // The lambdas capture nothing; the recorder reaches them through the user pointer alone. A start
  // event holds the attribute count, not the attributes, and comments arrive through the
  // instruction handler as "pi:".
  static XmlHandlers Handlers() {
    XmlHandlers h;
    h.startDocument = [](XmlParser&, void* u) { return Of(u).Add("doc"); };
    h.text = [](XmlParser&, void* u, const std::string& t) { return Of(u).Add("text:" + t); };
    h.startElement = [](XmlParser&, void* u, const std::string& n, const XmlAttributes& a) {
      return Of(u).Add("start:" + n + ":" + std::to_string(a.size()));
    };
    h.endElement = [](XmlParser&, void* u, const std::string& n) { return Of(u).Add("end:" + n); };
    h.instruction = [](XmlParser&, void* u, const std::string& t) { return Of(u).Add("pi:" + t); };
    return h;
  }
};

// Returns the parser's status, and recorder keeps the events seen up to an error or a stop.
int ParseEvents(std::string_view document, Recorder& recorder, unsigned flags = kXmlTrimText) {
  CMemoryReader reader(document.data(), document.size());
  XmlParser parser;
  const XmlHandlers handlers = Recorder::Handlers();
  return parser.Parse(reader, handlers, &recorder, flags);
}

TEST(XmlParser, ReportsInstructionsCommentsAndTextAfterTheRoot) {
  Recorder r;
  // The "<" at the very end opens a tag that never comes, which is a syntax error; below, a
  // complete comment stands in its place.
  EXPECT_EQ(ParseEvents("<?pi x?>pre<a k='v'>t<!--c--></a>post<", r), XmlParser::kSyntaxError);
  Recorder ok;
  EXPECT_EQ(ParseEvents("<?pi x?>pre<a k='v'>t<!--c--></a>post<!-- -->", ok), XmlParser::kOk);
  // "pre" is missing because text before the root is not reported, while "post" after it is.
  // Comments and instructions keep their delimiters.
  EXPECT_EQ(ok.events, (std::vector<std::string>{"doc", "pi:<?pi x?>", "start:a:1", "text:t", "pi:<!--c-->",
                                                 "end:a", "text:post", "pi:<!-- -->"}));
}

TEST(XmlParser, HyphenPairsInACommentAreTakenFromTheLeft) {
  // "--y" keeps one hyphen of its pair; "--->" is a pair followed by "-", then "->": no end.
  Recorder r;
  EXPECT_EQ(ParseEvents("<a><!--x--y---> z--></a>", r), XmlParser::kOk);
  // The reported text can thus contain "-->" in its middle, so a handler cannot take the first one
  // as the comment's end.
  EXPECT_EQ(r.events, (std::vector<std::string>{"doc", "start:a:0", "pi:<!--x-y--> z-->", "end:a"}));
}

TEST(XmlParser, AHandlerReturningFalseStopsWithOne) {
  // "<a>t</a>" makes four calls: doc, start, text and end. Stopping at 1 to 4 therefore tries a
  // refusal from each of these handlers.
  for (int stop = 1; stop <= 4; ++stop) {
    Recorder r;
    r.stopAt = stop;
    EXPECT_EQ(ParseEvents("<a>t</a>", r), XmlParser::kStopped) << stop;
    EXPECT_EQ(static_cast<int>(r.events.size()), stop);
  }
}

TEST(XmlParser, WithoutTrimmingLinesKeepTheirLineEndsAndBlankLinesAreDropped) {
  Recorder r;
  EXPECT_EQ(ParseEvents("<a> x \n   \n y</a>", r, 0), XmlParser::kOk);
  // Events 0 and 1 are doc and start. The line of three blanks goes together with its line end,
  // while the blanks around x and before y stay.
  EXPECT_EQ(r.events[2], "text: x \n y");
}

TEST(XmlParser, CountsLines) {
  struct LineProbe {
    static bool OnEnd(XmlParser& p, void* u, const std::string&) {
      *static_cast<int*>(u) = p.Line();
      return true;
    }
  };
  // Only endElement is set; the parse must succeed with the other handlers left unset.
  XmlHandlers h;
  h.endElement = &LineProbe::OnEnd;
  int line = 0;
  const std::string document = "<a>\r\n\r\n\n\r</a>";
  CMemoryReader reader(document.data(), document.size());
  XmlParser parser;
  EXPECT_EQ(parser.Parse(reader, h, &line, kXmlTrimText), XmlParser::kOk);
  EXPECT_EQ(line, 5);
}

TEST(CMemoryReader, ReturnsDoubleByteCharactersWholeAndALastLeadByteAlone) {
  // The array has no closing NUL, so the reader must find the end by the size. 0x83 is a lead byte
  // and joins 0x41 as 0x8341; the final 0x82 is one too but has no partner. At the end GetChar
  // gives 0, and again on a repeated call.
  const char bytes[] = {'a', '\x83', '\x41', '\xB1', '\x82'};
  CMemoryReader reader(bytes, sizeof bytes);
  EXPECT_EQ(reader.GetChar(), 'a');
  EXPECT_EQ(reader.GetChar(), 0x8341);
  EXPECT_EQ(reader.GetChar(), 0xB1);  // single-byte kana
  EXPECT_EQ(reader.GetChar(), 0x82);
  EXPECT_EQ(reader.GetChar(), 0);
  EXPECT_EQ(reader.GetChar(), 0);
}

TEST(XmlParser, DoubleByteNamesAndAttributeValues) {
  auto root = Parse("<設定 名前=\"値\">テキスト</設定>");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "設定");
  EXPECT_EQ(root->FindAttribute("名前")->second, "値");
  EXPECT_EQ(root->GetText(), "テキスト");
}

TEST(XmlTrimSpace, TrimsBlanksTabsAndLineEnds) {
  // Only the ends are trimmed; the blank inside "ab c" stays. Input of nothing but blanks gives an
  // empty string.
  EXPECT_EQ(XmlTrimSpace(" \t\nab c\n\t "), "ab c");
  EXPECT_EQ(XmlTrimSpace(" \t "), "");
  EXPECT_EQ(XmlTrimSpace("あ "), "あ");
}

}  // namespace
