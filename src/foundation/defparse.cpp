/*
 * Searches circular element lists that are held by their last element. Each lookup and the count
 * go through Walk with their own test; on a miss FindChild returns null, while GetName, GetArray
 * and GetSection throw.
 */
#include "foundation/defparse.h"

#include "foundation/exception.h"
#include "platform/text.h"

namespace {

// Calls visit on each element from the first to the last until it returns true; that element, or null.
template <typename Visit>
DEFELEM* Walk(DEFELEM* list, Visit visit) {
  if (!list) return nullptr;
  DEFELEM* element = list->next;
  for (;;) {
    if (visit(element)) return element;
    // list is the last element, so it is tested after the visit; testing before would skip it.
    if (element == list) return nullptr;
    element = element->next;
  }
}

}  // namespace

DEFELEM* DEFELEM::FindChild(DEFELEM* list, const char* name) {
  return Walk(list, [name](DEFELEM* e) { return e->name && platform::EqualsNoCaseAscii(e->name, name); });
}

DEFELEM* DEFELEM::GetName(DEFELEM* list, const char* name) {
  DEFELEM* element = FindChild(list, name);
  if (!element) ThrowException("defparse", 39, 0, nullptr, "DEFELEM::GetName - Illegal Name %s -", name);
  return element;
}

DEFELEM* DEFELEM::GetArray(DEFELEM* list, int index) {
  int position = 0;
  // The test compares before it counts, so index 2 matches on the third visit. A negative index
  // could match nothing and skips the walk.
  DEFELEM* element = index < 0 ? nullptr : Walk(list, [&](DEFELEM*) { return position++ == index; });
  if (!element) ThrowException("defparse", 55, 0, nullptr, "DEFELEM::GetArray - Illegal Index %d -", index);
  return element;
}

int DEFELEM::GetCount(DEFELEM* list) {
  int count = 0;
  Walk(list, [&](DEFELEM*) {
    ++count;
    // Never stopping makes the walk reach every element; a null list gives 0.
    return false;
  });
  return count;
}

DEFELEM* DefParse::GetSection(const char* name) const {
  DEFELEM* element = Walk(elements, [name](DEFELEM* e) {
    return (e->flags & DEFELEM::kSection) && e->name && platform::EqualsNoCaseAscii(e->name, name);
  });
  if (!element) ThrowException("defparse", 424, 0, nullptr, "DefParse::GetSection - Illegal Section %s -", name);
  return element;
}
