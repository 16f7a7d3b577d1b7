/*
 * Judges an address by its text alone; nothing is looked up or decoded.
 */
#include "platform/services/web.h"

#include <cctype>

namespace pl::services {

bool isWebAddress(std::string_view a) {
  auto startsWith = [&](std::string_view prefix) {
    if (a.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != prefix[i]) return false;
    return true;
  };
  // Length of the scheme prefix, and so the index where the host must start.
  std::size_t rest = 0;
  if (startsWith("https://")) rest = 8;
  else if (startsWith("http://")) rest = 7;
  else return false;
  if (rest >= a.size() || a[rest] == '/' || a[rest] == '?' || a[rest] == '#') return false;  // no host
  for (char c : a) {
    // Where char is signed, bytes above 0x7f would be negative and fail the test below.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace pl::services
