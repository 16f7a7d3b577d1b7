#pragma once
// Opens web pages in the system's browser through SDL (windowed runs).

#include "platform/services/web.h"

namespace pl::services::sdl {

class SdlUrlOpener final : public UrlOpener {
 public:
  /// True when SDL handed the address to the system; the caller has checked it is http(s).
  bool open(const std::string& address) override;
};

}  // namespace pl::services::sdl
