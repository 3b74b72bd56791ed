// The scene picture: the next picture is composed on g_WorkSurface from a base picture and its
// overlays, and shown on g_BackgroundSprite when it is committed, by a cross-fade or at once.
// g_SceneChange holds what is pending: kSceneFadeBit (a fade to black or white, a flash or a
// debug jump happened since the last commit, so the next cross-fade is slow) and kScenePictureBit
// (a new picture waits on the work surface).
#pragma once

inline constexpr int kSceneFadeBit = 0x1;
inline constexpr int kScenePictureBit = 0x2;

// Shows the composed picture when kScenePictureBit is set, in 17 frame steps (129 after a fade),
// or at once with fast graphics or while skipping; then one frame step and g_SceneChange = 0.
// Without the picture bit nothing happens and the fade bit stays.
void CommitSceneImage();

// Fades the scene out to black (129 frame steps) and leaves black on the background and the work
// surface; sets kSceneFadeBit.
void FadeToBlack();
// Fades white in over the scene (129 frame steps) and leaves white on both; sets kSceneFadeBit.
void FadeToWhite();

// Composes a GRP picture onto g_WorkSurface: names of 7 or 9 characters, a 3-character prefix
// and one overlay for each following character that is not '0'. Other lengths compose nothing.
// A missing picture shows the "エラー" box and the composition goes on.
void ComposeGrpImage(const char* name);

// Composes a character picture (7 characters: a letter and three pairs) onto g_WorkSurface;
// opcode 3 (CHR) places it by g_ChrPositions, 4 (CHL) by g_ChlPositions.
void ComposeCharaImage(const char* name, int opcode);

// The CG album's viewer: the GRP picture over the whole screen until a click; 1 for a left
// click, 0 for a right one.
int ShowCgImage(const char* name);
