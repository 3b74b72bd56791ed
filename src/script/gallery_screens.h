// The two galleries of the extra menu: the CG album shows the pictures the player has seen,
// scene replay plays a scene the player has reached again and comes back to its page.
#pragma once

// Until the player leaves.
void CgAlbumScreen();
// Until the player leaves; throws ScriptException 1 when a replayed scene ended with a load
// request (g_LoadRequestSlot names the slot), and ExceptionHandle when an entry names a label
// the script does not have.
void ScenePlayScreen();
