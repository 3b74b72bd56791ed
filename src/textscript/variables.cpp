/*
 * Stores script variables in hash-ordered tables whose entries are pool blocks owned by one table
 * each. Lookups fold ASCII case, and setting a value reuses the entry of that name and type or
 * adds one. Saving and restoring the snapshot clone every entry, so the live table and the
 * snapshot share no memory.
 */
#include "textscript/variables.h"

#include <new>

#include "platform/text.h"
#include "textscript/value_node.h"

// The pool is defined before the tables so that it outlives them at exit.
BlockPool g_VarEntryPool(sizeof(VarEntry), 4096);
VarTable g_Variables;
VarTable g_VariableSnapshot;

namespace {

// A string entry owns its text as a plain pointer.
char* CopyText(std::string_view text) { return TextScript::CopyHeapText(text.data(), text.size()).release(); }

// The block is raw memory and the name is a std::string, so the entry has to be constructed in
// place.
VarEntry* NewEntry() { return new (g_VarEntryPool.AllocOrNew(sizeof(VarEntry))) VarEntry{}; }

}  // namespace

VarEntry* VarEntry::Clone(const VarEntry& entry) {
  VarEntry* copy = NewEntry();
  copy->type = entry.type;
  copy->hash = entry.hash;
  copy->name = entry.name;
  if (entry.type == 1) copy->value.text = CopyText(entry.value.text);
  else copy->value.number = entry.value.number;
  return copy;
}

void VarEntry::Destroy(VarEntry* entry) {
  if (entry->type == 1) delete[] entry->value.text;
  // The pool takes back only the block; the name's own memory is released by this explicit
  // destructor call.
  entry->~VarEntry();
  g_VarEntryPool.Free(entry);
}

VarTable::~VarTable() { Clear(); }

VarEntry* VarTable::Find(std::int32_t type, std::string_view name) const {
  // Upper-casing first gives "abc" and "ABC" one hash. An integer and a string of the same name
  // share it too, so type and name are compared below.
  auto [first, last] = entries_.equal_range(HashVariableName(platform::UpperCaseAscii(name)));
  for (auto it = first; it != last; ++it) {
    VarEntry* entry = it->second;
    if (entry->type == type && platform::EqualsNoCaseAscii(entry->name, name)) return entry;
  }
  return nullptr;
}

VarEntry* VarTable::FindOrAdd(std::int32_t type, std::string_view name) {
  if (VarEntry* entry = Find(type, name)) return entry;
  VarEntry* entry = NewEntry();
  entry->type = type;
  entry->hash = HashVariableName(platform::UpperCaseAscii(name));
  entry->name = name;
  // A string entry starts with a heap copy of "", which SetString can delete like any later text.
  if (type == 1) entry->value.text = CopyText("");
  else entry->value.number = 0;
  entries_.emplace(entry->hash, entry);  // after the entries of an equal hash
  return entry;
}

VarEntry* VarTable::SetInt(std::string_view name, std::int32_t value) {
  VarEntry* entry = FindOrAdd(0, name);
  entry->value.number = value;
  return entry;
}

VarEntry* VarTable::SetString(std::string_view name, std::string_view text) {
  VarEntry* entry = FindOrAdd(1, name);
  // Copied before the old text is deleted, so text may point into this very entry.
  char* copy = CopyText(text);
  delete[] entry->value.text;
  entry->value.text = copy;
  return entry;
}

void VarTable::Clear() {
  for (auto& [hash, entry] : entries_) VarEntry::Destroy(entry);
  entries_.clear();
}

void VarTable::CopyFrom(const VarTable& other) {
  // Clearing comes first, so other must be a different table.
  Clear();
  // The source is already in order, so each clone belongs at the end, and entries of equal hash
  // keep their order.
  for (const auto& [hash, entry] : other.entries_) entries_.emplace_hint(entries_.end(), hash, VarEntry::Clone(*entry));
}

std::uint32_t HashVariableName(std::string_view text) {
  std::uint32_t h = 0;
  // "A" (0x41) gives 0x9F49F478; for "AB" that is rotated to 0x3E93E8F1 and 0x42 * 0x12345678 is
  // added, giving 0xF01233E1.
  for (char ch : text) h = ((h << 1) | (h >> 31)) + static_cast<unsigned char>(ch) * 0x12345678u;
  return h;
}

void RegisterVariable(std::string_view name, std::int32_t value) {
  // An existing variable keeps its value. A name beginning with a digit could not be read back,
  // since GetIntValue would take it as a number.
  if (BeginsWithDigit(name) || g_Variables.Find(0, name)) return;
  g_Variables.SetInt(name, value);
}

std::int32_t GetIntValue(std::string_view text, std::int32_t fallback) {
  if (BeginsWithDigit(text)) return DecimalToInt(text);
  const VarEntry* entry = g_Variables.Find(0, text);
  return entry ? entry->value.number : fallback;
}

// Nothing checks for digits: "12a" gives 12 * 10 + 49 = 169, and "4294967297" wraps to 1.
std::int32_t DecimalToInt(std::string_view text) {
  std::uint32_t acc = 0;
  // Characters are signed, as the scripts' platform had them; words are ASCII in practice.
  for (char ch : text) acc = acc * 10u + static_cast<std::uint32_t>(static_cast<signed char>(ch) - 0x30);
  return static_cast<std::int32_t>(acc);
}

void SaveVariableSnapshot() { g_VariableSnapshot.CopyFrom(g_Variables); }
// Replaces every live entry with a new clone, so VarEntry pointers taken from g_Variables earlier
// are no longer valid.
void RestoreVariableSnapshot() { g_Variables.CopyFrom(g_VariableSnapshot); }
void ClearVariableSnapshot() { g_VariableSnapshot.Clear(); }
