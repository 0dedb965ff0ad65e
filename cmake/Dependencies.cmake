# Third-party libraries, from Debian's packages (see scripts/lib/packages.txt) on the desktop;
# Bullet from Debian's source package, built here (Bullet.cmake), and for the phone the rest too
# (NL_THIRD_PARTY_FROM_SOURCE).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# Test and benchmark libraries only for the builds that make tests and benchmarks (a phone build
# has neither).
if(NL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(NL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
# SDL2, SDL2_mixer, SQLite, curl, OpenSSL, stb, glm, nlohmann-json and libepoxy: the system's packages on the desktop, built from
# Debian's source packages for the phone (ThirdPartyFromSource.cmake), where there are none.
if(ANDROID)
  option(NL_THIRD_PARTY_FROM_SOURCE "Build SDL2, SDL2_mixer, SQLite, curl, OpenSSL, stb, glm, nlohmann-json and libepoxy from Debian's sources" ON)
else()
  option(NL_THIRD_PARTY_FROM_SOURCE "Build SDL2, SDL2_mixer, SQLite, curl, OpenSSL, stb, glm, nlohmann-json and libepoxy from Debian's sources" OFF)
endif()
if(NL_THIRD_PARTY_FROM_SOURCE)
  include(${CMAKE_CURRENT_LIST_DIR}/ThirdPartyFromSource.cmake)
else()
  find_package(nlohmann_json REQUIRED)
  find_package(glm REQUIRED)
  find_package(SQLite3 REQUIRED)
  find_package(CURL REQUIRED)
  find_package(OpenSSL REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
endif()
if(NL_BUILD_TESTS)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # the tests' loopback servers
endif()
# The JDK's JNI headers (found beside javac, so no JAVA_HOME is needed): the phone's JNI code
# compiled on Linux, for the bridge tests that run it inside a JDK's VM and for the Linux builds of
# libmain. A cross build takes the host JDK's headers too (jni_md.h is the same on every 64-bit
# Linux). On Android the NDK has them.
if(NOT ANDROID)
  find_package(Java QUIET COMPONENTS Development Runtime)
  if(Java_JAVAC_EXECUTABLE)
    file(REAL_PATH ${Java_JAVAC_EXECUTABLE} nl_javac)
    get_filename_component(nl_jdk ${nl_javac} DIRECTORY)
    get_filename_component(nl_jdk ${nl_jdk} DIRECTORY)
    find_path(NL_JNI_INCLUDE_DIR jni.h HINTS ${nl_jdk}/include $ENV{JAVA_HOME}/include NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
    find_path(NL_JNI_MD_INCLUDE_DIR jni_md.h HINTS ${nl_jdk}/include/linux $ENV{JAVA_HOME}/include/linux NO_CACHE
              NO_CMAKE_FIND_ROOT_PATH)
  endif()
  if(NL_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING AND NL_JNI_INCLUDE_DIR AND NL_JNI_MD_INCLUDE_DIR AND Java_JAVA_EXECUTABLE)
    set(NL_JNI_TESTS ON)
  elseif(NL_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING)
    message(STATUS "No JDK (JNI headers, javac, java): the JNI bridge tests are left out")
  endif()
endif()
# The phone's libmain (apps/phone): always on Android; on Linux where the JNI headers are, except in
# the sanitizer and fuzzing builds (a shared library loaded into a launcher, and a JVM, do not mix
# with their runtimes).
if(ANDROID)
  set(nl_phone_default ON)
elseif(NL_SANITIZE OR NL_BUILD_FUZZ OR NOT NL_JNI_INCLUDE_DIR OR NOT NL_JNI_MD_INCLUDE_DIR)
  set(nl_phone_default OFF)
else()
  set(nl_phone_default ON)
endif()
option(NL_BUILD_PHONE "Build the phone's libmain (the game as a shared library with SDL_main)" ${nl_phone_default})
if(NL_BUILD_PHONE)
  # Every library of the game goes into libmain.so: position-independent code throughout, and (for
  # g++) calls within the game may still be inlined as in the executables.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-semantic-interposition)
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Bullet.cmake)
