// The jump and judge tables of iv.txt: 20 jump entries naming labels, and records that choose a
// label when their conditions on script variables hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/lists.h"

namespace TextScript {

struct IVJUMPTABLENODE : CListNode<IVJUMPTABLENODE> {
  std::string label;  // upper-cased; empty for an empty or comment line
};

struct IVJUMPTABLEGROUP : CListGroup<IVJUMPTABLENODE> {};

// Operator codes as stored.
enum JudgeOp : std::uint8_t {
  JUDGE_NEVER = 0,
  JUDGE_EQ = '=',  // "=" and any one character
  JUDGE_GT = '>',  // ">>"
  JUDGE_GE = ']',  // ">="
  JUDGE_LT = '<',  // "<<"
  JUDGE_LE = '[',  // "<="
  JUDGE_NE = '!',  // "<>"
};

struct JudgeCondition {
  std::string_view var;  // upper-cased, in the record's words
  std::string_view value;
  std::uint8_t op = JUDGE_NEVER;
};

struct IVJUDGETABLENODE : CListNode<IVJUDGETABLENODE> {
  static constexpr int kMaxConditions = 8;

  std::int32_t number = 0;
  std::string label;
  std::int32_t count = 0;
  JudgeCondition conditions[kMaxConditions];
  std::string words;  // the sides of the conditions, one after another

  // Every condition holds; sides that begin with a digit are numbers, others variables.
  bool Holds() const;
};

struct IVJUDGETABLEGROUP : CListGroup<IVJUDGETABLENODE> {};

}  // namespace TextScript
