/*
 * Drops lines below the current level and hands the rest to the installed sink, or to stderr when
 * there is none.
 */
#include "platform/engine/log.h"

#include <cstdio>

namespace pl::log {
namespace {
Sink gSink = nullptr;
void* gUser = nullptr;
Level gLevel = Level::Info;
const char* prefix(Level l) {
  switch (l) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "";
}
}  // namespace

void write(Level level, std::string_view message) {
  if (!enabled(level)) return;
  if (gSink) {
    gSink(level, message, gUser);
    return;
  }
  // A string_view need not end in a null character, so its length is passed along.
  std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
}
void setSink(Sink sink, void* user) {
  gSink = sink;
  gUser = user;
}
void setLevel(Level level) { gLevel = level; }
// Relies on Level being declared from least to most severe.
bool enabled(Level level) { return static_cast<int>(level) >= static_cast<int>(gLevel); }

}  // namespace pl::log
