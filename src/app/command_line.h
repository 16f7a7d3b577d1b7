#pragma once
// Reading pinlight's command line: every option with a clear message for a
// bad value, and a help text that ends with the tables and the keys.

#include <string>
#include <vector>

#include "app/options.h"

namespace pinlight {

/// What the command line asks for.
struct CommandLine {
  Options options;
  /// -1: run with `options`; otherwise exit now with this status (help shown,
  /// or a message about a bad argument printed).
  int exitStatus = -1;
};

/// Reads argv; prints help and faults itself (help on stdout, faults on stderr).
CommandLine parseCommandLine(int argc, const char* const* argv);

/// The text that ends --help: the tables of the build list in `assetsRoot` and the default keys.
std::string helpFooter(const std::string& assetsRoot);

/// The scene names of `assetsRoot`/scenes/build.json, in build order; empty
/// (with `error` set) when it cannot be read.
std::vector<std::string> buildListOf(const std::string& assetsRoot, std::string* error = nullptr);

/// "A, B, C" — names joined for messages.
std::string joinNames(const std::vector<std::string>& names);

}  // namespace pinlight
