#pragma once
// Opening web pages in the system's browser: only http and https addresses,
// and only ones that the scene or the settings give.

#include <string>
#include <string_view>
#include <vector>

namespace pl::services {

/// True for "http://" or "https://" (any letter case) followed by a host, with no spaces or
/// control characters anywhere: nothing else may reach the system's URL handler.
bool isWebAddress(std::string_view address);

/// Hands an address to the system's browser.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// True when the browser took the address.
  virtual bool open(const std::string& address) = 0;
};

/// Records addresses instead of opening them (headless runs, tests).
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool open(const std::string& address) override {
    opened_.push_back(address);
    return succeed_;
  }
  /// What open() answers (a test can make the browser fail).
  void setSucceeds(bool on) { succeed_ = on; }
  /// Every address asked for, oldest first.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
  bool succeed_ = true;
};

}  // namespace pl::services
