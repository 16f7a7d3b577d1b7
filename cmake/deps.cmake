# Third-party libraries, all from Debian packages (scripts/deps.sh).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Threads REQUIRED)
find_package(TinyGLTF REQUIRED)
# Bullet's own CMake config is broken on Debian; its pkg-config file is fine.
# The double-precision build keeps a fast ball on the playfield.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet-float64)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Xlib, for our own X error handlers around SDL's X11 window.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
if(PL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(PL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
