/*
 * Covers lookups in circular lists of DEFELEM and the parsing of tagged binary records by
 * ChunkControl. The lookups either return null or throw an ExceptionHandle whose line and message
 * are checked word for word. Chunk parsing reports success as 1 or 0 and keeps the records it read
 * before a failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/chunk_control.h"
#include "foundation/defparse.h"
#include "foundation/exception.h"

namespace {

// A circular list of elements, held through its last one.
struct Elements {
  DEFELEM items[3] = {};
  char names[3][8] = {"Window", "Font", "Sound"};
  DEFELEM* Build(int count) {
    for (int i = 0; i < count; ++i) {
      items[i].name = names[i];
      // The remainder closes the ring: with three elements item 2 points to item 0, and with one
      // element item 0 points to itself.
      items[i].next = &items[(i + 1) % count];
      items[i].value = i * 10;
    }
    return &items[count - 1];
  }
};

}  // namespace

TEST(DEFELEM, FindsNamesIgnoringCaseAndCounts) {
  Elements e;
  DEFELEM* list = e.Build(3);
  EXPECT_EQ(DEFELEM::FindChild(list, "FONT"), &e.items[1]);
  EXPECT_EQ(DEFELEM::FindChild(list, "none"), nullptr);
  EXPECT_EQ(DEFELEM::GetCount(list), 3);
  EXPECT_EQ(DEFELEM::GetCount(nullptr), 0);
  try {
    // The same missing name that gives null from FindChild throws here.
    DEFELEM::GetName(list, "none");
    FAIL();
  } catch (const ExceptionHandle& ex) {
    EXPECT_STREQ(ex.source, "defparse");
    EXPECT_EQ(ex.line, 39);
    EXPECT_STREQ(ex.message, "DEFELEM::GetName - Illegal Name none -");
  }
}

TEST(DEFELEM, GetArrayTakesIndexZeroAndThrowsPastTheLast) {
  Elements e;
  DEFELEM* one = e.Build(1);
  EXPECT_EQ(DEFELEM::GetArray(one, 0), &e.items[0]);
  try {
    // In a ring of one, a plain walk would come back to item 0, so the index has to be checked
    // against the end of the list.
    DEFELEM::GetArray(one, 1);
    FAIL();
  } catch (const ExceptionHandle& ex) {
    EXPECT_EQ(ex.line, 55);
    EXPECT_STREQ(ex.message, "DEFELEM::GetArray - Illegal Index 1 -");
  }
  EXPECT_THROW(DEFELEM::GetArray(nullptr, 0), ExceptionHandle);
}

TEST(DefParse, GetSectionFindsOnlySections) {
  Elements e;
  DefParse parse;
  parse.elements = e.Build(3);
  // Only this element is marked as a section, so "Window" is refused below although its name
  // matches.
  e.items[2].flags = DEFELEM::kSection;
  EXPECT_EQ(parse.GetSection("sound"), &e.items[2]);
  try {
    parse.GetSection("Window");  // named, but not a section
    FAIL();
  } catch (const ExceptionHandle& ex) {
    EXPECT_EQ(ex.line, 424);
    EXPECT_STREQ(ex.message, "DefParse::GetSection - Illegal Section Window -");
  }
}

TEST(ChunkControl, ParsesRecordsIncludingAnEmptyOne) {
  // A record is a four-byte tag, a four-byte size with the low byte first, and then the data: 11
  // bytes for ABCD and 8 for EMPT.
  const unsigned char records[] = {'A', 'B', 'C', 'D', 3, 0, 0, 0, 'x', 'y', 'z', 'E', 'M', 'P', 'T', 0, 0, 0, 0};
  ChunkControl chunks;
  Chunk* added = chunks.Add("HEAD");
  EXPECT_EQ(chunks.Parse(records, sizeof records), 1);
  Chunk* first = chunks.Find("ABCD");
  EXPECT_EQ(added->next, first);  // parsed records follow what the list held
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first->data), first->size), "xyz");
  Chunk* empty = chunks.Find("EMPT");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->size, 0u);
  EXPECT_EQ(empty->data, nullptr);
  EXPECT_EQ(first->next, empty);
  EXPECT_EQ(empty->next, nullptr);
  // ABCD yields 3 and the later EMPT yields 0, so the result is not just that of the last call.
  EXPECT_EQ(chunks.ForEach([](Chunk* c, void*) { return static_cast<int>(c->size); }, nullptr), 3);
}

TEST(ChunkControl, StopsAtATruncatedRecord) {
  struct Case {
    const char* what;
    // The first record ends at byte 11. A length of 19 leaves a whole header but no data, and 15
    // leaves only 4 bytes.
    std::size_t length;
  } cases[] = {{"size runs past the buffer", 19}, {"fewer than 8 bytes left", 15}};
  // The second record claims 9 bytes of data and has none.
  const unsigned char records[] = {'A', 'B', 'C', 'D', 3, 0, 0, 0, 'x', 'y', 'z', 'E', 'F', 'G', 'H', 9, 0, 0, 0};
  for (const Case& c : cases) {
    ChunkControl chunks;
    EXPECT_EQ(chunks.Parse(records, c.length), 0) << c.what;
    EXPECT_NE(chunks.Find("ABCD"), nullptr) << c.what;
    EXPECT_EQ(chunks.Find("EFGH"), nullptr) << c.what;
  }
}

TEST(ChunkControl, AddKeepsTheTagsUnusedBytesZero) {
  ChunkControl chunks;
  Chunk* added = chunks.Add("AB");
  // All four bytes are spelled out, so a leftover byte in the stored tag would make a four-byte
  // comparison miss.
  const char tag[4] = {'A', 'B', 0, 0};
  EXPECT_EQ(chunks.Find(tag), added);
  EXPECT_EQ(ChunkControl::Call(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(ChunkControl::Call([](void*, void*) { return 5; }, nullptr, nullptr), 5);
}
