# Helpers shared by every target of the project.

if(PL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Our own code builds with warnings as errors; third-party headers come in
# as SYSTEM includes so their warnings stay out.
function(pl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                         -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Werror)
endfunction()

# pl_module(NAME SOURCES ... [DEPS public libs] [PRIVATE_DEPS libs])
# One static library per platform module: pl_<NAME>, public headers under
# src/ so that code includes "platform/<module>/<header>.h".
function(pl_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(pl_${name} STATIC ${M_SOURCES})
  target_include_directories(pl_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(pl_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  pl_warnings(pl_${name})
endfunction()

# Component types register themselves from static initialisers, so the
# libraries that hold them are linked whole.
# The override gives each library one feature wherever it appears in the
# link line, also where it comes in as another library's dependency.
function(pl_link_whole target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  foreach(lib ${ARGN})
    set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# pl_test(NAME SOURCES ... [LIBS libs])  — a GoogleTest executable under CTest.
function(pl_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(test_${name} ${T_SOURCES})
  target_link_libraries(test_${name} PRIVATE GTest::gtest_main GTest::gmock)
  pl_link_whole(test_${name} ${T_LIBS})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(test_${name} PRIVATE PL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  pl_warnings(test_${name})
  gtest_discover_tests(test_${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# pl_window_test_prefix(OUT) — what goes before a program that opens a window
# on a virtual display in a test: in the sanitizer build, the sanitizer's
# runtime and Mesa's software driver preloaded for the program only (not for
# the X server that xvfb-run starts), so that the driver stays loaded to the
# end and its globals are not reported as leaks without a library to name.
function(pl_window_test_prefix out)
  set(prefix "")
  find_file(PL_MESA_SWRAST swrast_dri.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri NO_DEFAULT_PATH)
  if(PL_SANITIZE AND PL_MESA_SWRAST)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE asan_runtime
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(prefix env "LD_PRELOAD=${asan_runtime} ${PL_MESA_SWRAST}"
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0")
  endif()
  set(${out} "${prefix}" PARENT_SCOPE)
endfunction()
