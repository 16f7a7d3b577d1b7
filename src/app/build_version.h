#pragma once
// Which build this program is: replays carry it and only the same build
// plays them back (see cmake/build_version.cmake for what goes into it).

namespace pinlight {

/// 16 hex digits: a hash of the sources, the assets, the compiler, its flags
/// and the physics library's version at build time.
const char* buildVersion();
/// The version and, for people, the git commit it was built from ("no git" without one).
const char* buildDescription();

}  // namespace pinlight
