// How a VQX lookup reads a requested name: a drive part is dropped, the folder components are
// what comes before each separator ("/" or "\"; empty where two meet or the name starts with
// one), the leaf is what follows the last. Double-byte characters stay whole, so a trail byte of
// 0x5C never separates. The components are views into the name, which must outlive the walk,
// taken one at a time so that a lookup stops reading at the first folder it lacks.
#pragma once

#include <string_view>

class VqxLookupPath {
 public:
  explicit VqxLookupPath(const char* name);

  // The next folder component; false once only the leaf is left.
  bool NextFolder(std::string_view& folder);
  // The rest of the name: the leaf, once NextFolder has returned false.
  std::string_view Rest() const { return m_rest; }

 private:
  const char* m_rest;
};
