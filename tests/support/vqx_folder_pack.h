// Packs a folder of this file system into a VQX writer: every sub-folder becomes a folder entry
// and every file a file entry, in name order, with the UTF-8 names turned into Shift-JIS. The
// files are read only when the archive is written.
#pragma once

#include <functional>
#include <string>

#include "support/vqx_writer.h"

namespace support {

// Receives each warning, a UTF-8 line without its line end.
using PackWarning = std::function<void(const std::string&)>;

// compress: files are compressed as the archive's flags say, except nested archives (".vqx"),
// which stay stored so that they open in place.
//
// Names that an archive lookup could not tell apart or reach are refused with
// std::runtime_error naming both paths: two names of one folder that differ only in ASCII case
// (in version 5 also in trailing blanks), a name holding "\", a top-level name whose second byte
// is ":" (read as a drive). So are a name with no Shift-JIS form and a folder that cannot be
// read (with the system's reason). FIFOs, sockets, devices, dangling links and links back into
// their own folders are skipped with a warning. A version-5 name that the listing misreads is
// warned for (a blank cuts the name, a file's first byte of 0x80 or more reads as a folder).
void AddFolderTree(VqxWriter& writer, const std::string& nativeFolder, bool compress, const PackWarning& warn = {});

}  // namespace support
