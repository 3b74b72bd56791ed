// Message boxes answered at once and debug lines dropped, for fuzz targets: a reader of bad input
// reports it, and millions of reports would only fill the log.
#pragma once

#include <optional>

#include "platform/debug_output.h"
#include "platform/message_box.h"

namespace support {

inline void SilenceReports() {
  platform::SetWindowMessageBoxPresenter([](const platform::MessageBoxRequest& request) {
    return std::optional<platform::MessageBoxResult>(
        platform::ButtonsOf(request.buttons)[platform::DefaultButtonIndex(request)]);
  });
  platform::SetDebugSink([](const char*) {});
}

}  // namespace support
