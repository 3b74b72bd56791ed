// Script variables: the live table, the page-start snapshot and the number reading that every
// command shares.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "foundation/block_pool.h"

// One variable; a block of g_VarEntryPool.
struct VarEntry {
  std::int32_t type;   // 0 integer, 1 string
  std::uint32_t hash;  // HashVariableName of the upper-cased name
  std::string name;    // as first given
  union {
    std::int32_t number;
    char* text;  // type 1: a heap copy owned by the entry
  } value;

  // A new block with the same type, hash, name and value (the text copied).
  static VarEntry* Clone(const VarEntry& entry);
  // Frees the text, the name and the block.
  static void Destroy(VarEntry* entry);
};

// Entries by hash, ascending as unsigned; equal hashes keep their order of insertion. Names are
// unique per type with ASCII letters folded.
class VarTable {
 public:
  using Map = std::multimap<std::uint32_t, VarEntry*>;

  VarTable() = default;
  ~VarTable();
  VarTable(const VarTable&) = delete;
  VarTable& operator=(const VarTable&) = delete;

  VarEntry* Find(std::int32_t type, std::string_view name) const;
  VarEntry* SetInt(std::string_view name, std::int32_t value);
  VarEntry* SetString(std::string_view name, std::string_view text);
  void Clear();
  // Empties this table and fills it with clones of other's entries in table order.
  void CopyFrom(const VarTable& other);

  // Table order.
  Map::const_iterator begin() const { return entries_.begin(); }
  Map::const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }

 private:
  VarEntry* FindOrAdd(std::int32_t type, std::string_view name);

  Map entries_;
};

extern BlockPool g_VarEntryPool;
extern VarTable g_Variables;
extern VarTable g_VariableSnapshot;

// h = rotl(h, 1) + c * 0x12345678 over the bytes, modulo 2^32.
std::uint32_t HashVariableName(std::string_view text);

// Creates the integer variable with value unless name begins with a digit or it exists.
void RegisterVariable(std::string_view name, std::int32_t value);
// A text that begins with a digit is read as decimal; any other names an integer variable whose
// value is taken, or fallback when there is none.
std::int32_t GetIntValue(std::string_view text, std::int32_t fallback);
// acc = acc * 10 + (c - '0') over every character, wrapping as unsigned 32-bit.
std::int32_t DecimalToInt(std::string_view text);
inline bool BeginsWithDigit(std::string_view text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

void SaveVariableSnapshot();
void RestoreVariableSnapshot();
void ClearVariableSnapshot();
