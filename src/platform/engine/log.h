#pragma once
// The engine log: plain lines for developers. No behaviour depends on it.

#include <sstream>
#include <string>
#include <string_view>

namespace pl::log {

enum class Level { Debug, Info, Warning, Error };

/// Writes one line to the log sink (stderr unless redirected).
void write(Level level, std::string_view message);
/// Receives every line at or above the level; `user` is passed back.
using Sink = void (*)(Level level, std::string_view line, void* user);
/// Replaces the sink (tests capture lines with it); nullptr restores stderr.
void setSink(Sink sink, void* user);
/// Lines below this level are dropped (default Info).
void setLevel(Level level);
/// True when a line of this level would be written.
bool enabled(Level level);

/// Concatenates the arguments with operator<< into one line.
template <class... A> void line(Level level, const A&... parts) {
  if (!enabled(level)) return;
  std::ostringstream s;
  (s << ... << parts);
  write(level, s.str());
}
template <class... A> void debug(const A&... a) { line(Level::Debug, a...); }
template <class... A> void info(const A&... a) { line(Level::Info, a...); }
template <class... A> void warn(const A&... a) { line(Level::Warning, a...); }
template <class... A> void error(const A&... a) { line(Level::Error, a...); }

}  // namespace pl::log
