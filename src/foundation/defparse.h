// Accessors over the elements of a parsed definition file: sections, named values and arrays.
// A list of elements is held through its last element, whose next is the first.
#pragma once

#include <cstdint>

struct DEFELEM {
  std::intptr_t reserved;  // not read by the accessors
  DEFELEM* next;
  std::uint32_t flags;     // kSection: the element is a section
  char* name;              // may be null
  std::intptr_t value;

  static constexpr std::uint32_t kSection = 0x8;

  // The first element, first to last, whose name equals name ignoring ASCII case; null when none.
  static DEFELEM* FindChild(DEFELEM* list, const char* name);
  // FindChild, or throw ("defparse", 39) "DEFELEM::GetName - Illegal Name %s -".
  static DEFELEM* GetName(DEFELEM* list, const char* name);
  // The element at index (0 is the first), or throw ("defparse", 55) "DEFELEM::GetArray - Illegal Index %d -".
  static DEFELEM* GetArray(DEFELEM* list, int index);
  static int GetCount(DEFELEM* list);
};

struct DefParse {
  DEFELEM* elements = nullptr;  // the top-level list (its last element)

  // The first top-level section named name, or throw ("defparse", 424)
  // "DefParse::GetSection - Illegal Section %s -".
  DEFELEM* GetSection(const char* name) const;
};
