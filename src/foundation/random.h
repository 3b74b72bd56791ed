// The program's own random generator: seed 1, never reseeded, safe from any thread.
#pragma once

#include <cstdint>

// 0 to 32767.
int Random();

// The generator's state; tests restore a fresh start through ResetRandomForTest.
extern std::uint32_t g_RandomSeed;
void ResetRandomForTest();
