# ARM64 Linux (the phone's CPU) with clang-19 against a Debian arm64 sysroot made by
# scripts/lib/arm64-sysroot; programs built here run on this machine under qemu-aarch64.
#   cmake -S . -B build/aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
#         -DNL_AARCH64_SYSROOT=$(scripts/lib/arm64-sysroot) -DNL_HOST_BUILD_DIR=$PWD/build/ci
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(NL_AARCH64_SYSROOT "$ENV{NL_AARCH64_SYSROOT}" CACHE PATH "Debian arm64 sysroot (scripts/lib/arm64-sysroot)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NL_AARCH64_SYSROOT)
if(NOT NL_AARCH64_SYSROOT OR NOT EXISTS "${NL_AARCH64_SYSROOT}/.complete")
  message(FATAL_ERROR "NL_AARCH64_SYSROOT must name a sysroot made by scripts/lib/arm64-sysroot")
endif()
set(CMAKE_SYSROOT "${NL_AARCH64_SYSROOT}")

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld")

set(CMAKE_FIND_ROOT_PATH "${NL_AARCH64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${NL_AARCH64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${NL_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${NL_AARCH64_SYSROOT}/usr/share/pkgconfig")

# Test discovery and anything else CMake runs of ours goes through qemu with the sysroot's loader.
find_program(NL_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${NL_QEMU_AARCH64};-L;${NL_AARCH64_SYSROOT}")
