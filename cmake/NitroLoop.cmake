# Build helpers shared by every folder.

set(NL_SRC_ROOT ${CMAKE_SOURCE_DIR}/src)

# The generated content (levelgen's scenes and car templates). A cross build runs no program of
# its own at build time, so it takes the content its host build generated, as a phone build
# packages what the host made.
if(CMAKE_CROSSCOMPILING)
  set(NL_HOST_BUILD_DIR "" CACHE PATH "Host build folder whose content-generated/ a cross build uses")
  if(NOT NL_HOST_BUILD_DIR)
    message(FATAL_ERROR "A cross build needs NL_HOST_BUILD_DIR, a host build folder that generated the content")
  endif()
  set(NL_GENERATED_DIR ${NL_HOST_BUILD_DIR}/content-generated)
else()
  set(NL_GENERATED_DIR ${CMAKE_BINARY_DIR}/content-generated)
endif()

# One floating-point contract on every target and compiler, for our code and Bullet's: no fused
# multiply-add contraction (ARM64 compilers fuse a * b + c by default, x86-64 ones do not), IEEE
# rounding in each operation (SSE2 on x86-64, never x87), no fast-math. The transcendental
# functions come from platform/detmath. Denormals and the rounding mode stay at the C defaults
# (platform/detmath/FloatEnvironment.h checks them).
add_compile_options(-ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

add_library(nl_warnings INTERFACE)
target_compile_options(nl_warnings INTERFACE -Wall -Wextra)
# g++ 12 at -O3 reports overlapping copies inside std::string's own operator+ (GCC bug 105651,
# mended in g++ 13): a false alarm on every `"text" + std::move(s)`, so it stays off before g++ 13.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(nl_warnings INTERFACE -Wno-restrict)
endif()
# clang over libstdc++ 12 reports the deprecated std::get_temporary_buffer that the library's own
# std::stable_sort calls, at every caller. Only that pairing is excused; g++ and libc++ builds
# still report deprecated calls of ours.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-std=c++20 -Werror")
  check_cxx_source_compiles([[
#include <algorithm>
#include <vector>
int main() { std::vector<int> v{2, 1}; std::stable_sort(v.begin(), v.end()); return v[0]; }
]] NL_STABLE_SORT_WITHOUT_DEPRECATION)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT NL_STABLE_SORT_WITHOUT_DEPRECATION)
    target_compile_options(nl_warnings INTERFACE -Wno-deprecated-declarations)
  endif()
endif()
if(NL_WERROR)
  target_compile_options(nl_warnings INTERFACE -Werror)
endif()
if(NL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links these programs (large, with debug information) several times faster than the default
# linker, which matters most when one changed source relinks every test program.
option(NL_USE_LLD "Link with lld when the compiler accepts -fuse-ld=lld" ON)
if(NL_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld NL_HAVE_LLD)
  if(NL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# A cross build runs none of its programs while building: its test programs list their cases
# (through the emulator) when ctest runs them. Every gtest_discover_tests passes this.
set(NL_GTEST_DISCOVERY)
if(CMAKE_CROSSCOMPILING)
  set(NL_GTEST_DISCOVERY DISCOVERY_MODE PRE_TEST)
endif()

# Adds every direct sub-folder of `root` that has a CMakeLists.txt.
function(nl_add_subsystems root)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/${root} ${CMAKE_SOURCE_DIR}/${root}/*)
  list(SORT children)
  foreach(child ${children})
    # The SDL window player (src/platform/desktop) is the phone's window too; the desktop host and
    # the desktop's display tests go.
    if(NOT NL_BUILD_DESKTOP AND child STREQUAL "desktop" AND NOT root STREQUAL "src/platform")
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${root}/${child} AND EXISTS ${CMAKE_SOURCE_DIR}/${root}/${child}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${root}/${child} ${CMAKE_BINARY_DIR}/${root}/${child})
    endif()
  endforeach()
endfunction()

# nl_library(name SOURCES a.cpp ... DEPS lib ...)
# A static library of one subsystem; headers are included as "subsystem/Name.h" from src/.
function(nl_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    # A folder whose first sources are still being written: headers only for now.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${NL_SRC_ROOT})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${NL_SRC_ROOT})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE nl_warnings)
endfunction()

# nl_test(name SOURCES a_test.cpp ... DEPS lib ... [LABELS display] [COST seconds])
# One GoogleTest program; its cases are registered with CTest one by one. COST, about how long
# each case takes, lets a first ctest run (which has no timings of its own yet) start the long
# cases first instead of leaving them for last.
function(nl_test name)
  cmake_parse_arguments(A "" "COST" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT A_SOURCES)
    return()
  endif()
  # A test of the desktop's libraries goes with them when a phone-shaped build leaves them out.
  if(NOT NL_BUILD_DESKTOP)
    foreach(dep ${A_DEPS})
      if(dep STREQUAL "nl_desktop" OR dep STREQUAL "nl_sdk_desktop")
        return()
      endif()
    endforeach()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Pictures and logs that tests keep for a look go to the build folder, never the source tree.
  target_compile_definitions(${name} PRIVATE NL_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main nl_warnings)
  set(props ENVIRONMENT "NL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  if(A_COST)
    list(APPEND props COST ${A_COST})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${NL_GTEST_DISCOVERY} PROPERTIES ${props})
endfunction()

# nl_bench(name SOURCES a_bench.cpp ... DEPS lib ...)
function(nl_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark nl_warnings)
endfunction()

# Java sources compiled into `classes` by the JDK's javac, built by the target `name`; `marker` is
# one class file (relative to `classes`) that stands for the whole output.
function(nl_java_classes name classes marker comment)
  add_custom_command(
    OUTPUT ${classes}/${marker}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${classes}
    COMMAND ${Java_JAVAC_EXECUTABLE} -nowarn -encoding UTF-8 -d ${classes} ${ARGN}
    DEPENDS ${ARGN}
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${classes}/${marker})
endfunction()
