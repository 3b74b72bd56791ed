/*
 * Turns text into a local item list and types it through the virtual DrawItems, which must not
 * keep the pointer after returning.
 */
#include "msgview/mess_base.h"

#include <vector>

int g_SkipFlag = 0;
int* g_SkipFlagPtr = &g_SkipFlag;

namespace TextScript {

void DxMessBase::Print(std::uint32_t word, std::uint32_t colour, std::uint32_t delay, const char* text,
                       MessCallback callback, std::uintptr_t argument) {
  std::vector<DrawItem> items;
  TextToDrawItems(word, items, text);
  DrawItems(word, colour, delay, items.data(), callback, argument);
}

}  // namespace TextScript
