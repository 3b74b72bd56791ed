// Packs a folder of this file system into a VQX writer: every sub-folder becomes a folder entry
// and every file a file entry, in name order, with the UTF-8 names turned into Shift-JIS.
#pragma once

#include <string>

#include "support/vqx_writer.h"

namespace support {

// compress: files are compressed as the archive's flags say, except nested archives (".vqx"),
// which stay stored so that they open in place. Throws std::runtime_error for a name that has
// no Shift-JIS form or a file that cannot be read.
void AddFolderTree(VqxWriter& writer, const std::string& nativeFolder, bool compress);

}  // namespace support
