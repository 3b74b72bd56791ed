// The pictures that a GRP name composes, shared by the generator and the scenario check: three
// characters of series and 4 or 6 digits; the series' base (every digit 0), then, for each digit
// that is not 0, the overlay named by the base with that one digit put back.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> GrpPictureNames(const std::string& name) {
  if (name.size() != 7 && name.size() != 9) return {};
  std::string prefix = name.substr(0, 3), digits = name.substr(3);
  std::vector<std::string> names{prefix + std::string(digits.size(), '0')};
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (digits[k] == '0') continue;
    std::string overlay(digits.size(), '0');
    overlay[k] = digits[k];
    names.push_back(prefix + overlay);
  }
  return names;
}
