/*
 * Cuts a text at each comma into separate strings: "a,,b" gives "a", "" and "b"; null counts as
 * empty.
 */
#include "script/split_comma_list.h"

#include <string_view>

void SplitCommaList(std::vector<std::string>& list, const char* text) {
  list.clear();
  list.reserve(20);
  std::string_view rest = text ? text : "";
  for (;;) {
    std::size_t comma = rest.find(',');
    list.emplace_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) return;
    rest.remove_prefix(comma + 1);
  }
}
