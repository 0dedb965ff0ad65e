# The third-party libraries the game links, built from Debian's source packages (scripts/lib/
# debian-source) with this build's compiler and toolchain, as a phone build needs them: SDL2
# (shared: libSDL2.so beside libmain.so, as SDL's activity loads them), SDL2_mixer (WAVE only,
# what the game plays), SQLite (the amalgamation made on the host, compiled here as nl_sqlite3),
# OpenSSL (libcrypto, libssl), curl (HTTP, HTTPS and file:// only, over that OpenSSL), stb, and
# the header-only glm and nlohmann-json, and libepoxy (the GL loader; its dispatch code generated
# by its own script). Each one is built
# once per build folder at configure time into ${CMAKE_BINARY_DIR}/third-party (a stamp per library
# names its version and options: a change builds it again), through ccache, so a warm build
# folder spends nothing here and a cleared one mostly hits the cache.
# The targets carry the names the rest of the build uses for the packages of the desktop build
# (PkgConfig::SDL2, PkgConfig::SDL2_MIXER, PkgConfig::STB, SQLite::SQLite3, OpenSSL::SSL,
# OpenSSL::Crypto, CURL::libcurl, glm::glm, nlohmann_json::nlohmann_json, PkgConfig::EPOXY), so nothing else changes.

set(NL_THIRD_PARTY_PREFIX ${CMAKE_BINARY_DIR}/third-party)
set(nl_tp_work ${CMAKE_BINARY_DIR}/third-party-build)
file(MAKE_DIRECTORY ${NL_THIRD_PARTY_PREFIX}/include ${NL_THIRD_PARTY_PREFIX}/lib ${nl_tp_work})
set(nl_tp_jobs $ENV{NL_JOBS})
if(NOT nl_tp_jobs)
  set(nl_tp_jobs 5)  # the machine is shared: the project's usual -j5
endif()

function(nl_tp_source name out)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/lib/debian-source ${name}
    OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}'s source could not be fetched (scripts/lib/debian-source ${name}, see above)")
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

function(nl_tp_run what log)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_FILE ${log}.out ERROR_FILE ${log}.err)
  if(NOT rc EQUAL 0)
    file(READ ${log}.err err)
    string(LENGTH "${err}" n)
    if(n GREATER 3000)
      math(EXPR from "${n} - 3000")
      string(SUBSTRING "${err}" ${from} 3000 err)
    endif()
    message(FATAL_ERROR "${what} failed (logs: ${log}.out, ${log}.err):\n${err}")
  endif()
endfunction()

# What the CMake-built libraries are configured with: this build's compiler or toolchain file
# (with its sysroot or NDK settings), release code, position-independent, through ccache.
set(nl_tp_cmake_args -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${NL_THIRD_PARTY_PREFIX}
    -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
if(CCACHE_PROGRAM)
  list(APPEND nl_tp_cmake_args -DCMAKE_C_COMPILER_LAUNCHER=${CCACHE_PROGRAM} -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM})
endif()
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND nl_tp_cmake_args -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
  foreach(var NL_AARCH64_SYSROOT ANDROID_ABI ANDROID_PLATFORM ANDROID_STL ANDROID_NDK)
    if(DEFINED ${var})
      list(APPEND nl_tp_cmake_args -D${var}=${${var}})
    endif()
  endforeach()
else()
  list(APPEND nl_tp_cmake_args -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
endif()

# Builds and installs a CMake project once; `stamp` names what it was built with.
function(nl_tp_cmake name source stamp)
  set(stampfile ${nl_tp_work}/${name}.stamp)
  set(want "${stamp};${nl_tp_cmake_args};${ARGN}")
  if(EXISTS ${stampfile})
    file(READ ${stampfile} have)
    if(have STREQUAL want)
      return()
    endif()
  endif()
  message(STATUS "Building ${name} from source (${source})")
  string(TIMESTAMP t0 "%s")
  file(REMOVE_RECURSE ${nl_tp_work}/${name})
  nl_tp_run("${name}: configure" ${nl_tp_work}/${name}-configure
    ${CMAKE_COMMAND} -S ${source} -B ${nl_tp_work}/${name} -G "Unix Makefiles" ${nl_tp_cmake_args} ${ARGN})
  nl_tp_run("${name}: build" ${nl_tp_work}/${name}-build
    ${CMAKE_COMMAND} --build ${nl_tp_work}/${name} -j${nl_tp_jobs})
  nl_tp_run("${name}: install" ${nl_tp_work}/${name}-install ${CMAKE_COMMAND} --install ${nl_tp_work}/${name})
  string(TIMESTAMP t1 "%s")
  math(EXPR secs "${t1} - ${t0}")
  message(STATUS "Built ${name} from source in ${secs} s")
  file(WRITE ${stampfile} "${want}")
endfunction()

# --- OpenSSL: its own Configure (perl) and make, with this build's C compiler and target.
nl_tp_source(openssl nl_openssl_src)
set(nl_ossl_cc ${CMAKE_C_COMPILER})
set(nl_ossl_flags "-O2 -fPIC")
set(nl_ossl_env "")
if(ANDROID)
  # OpenSSL's own Android targets; they find the NDK's clang through ANDROID_NDK_ROOT and PATH.
  if(CMAKE_ANDROID_ARCH_ABI STREQUAL "arm64-v8a" OR ANDROID_ABI STREQUAL "arm64-v8a")
    set(nl_ossl_target android-arm64)
  else()
    set(nl_ossl_target android-arm)
  endif()
  set(nl_ossl_flags "${nl_ossl_flags} -D__ANDROID_API__=${ANDROID_PLATFORM_LEVEL}")
  get_filename_component(nl_ndk_bin ${CMAKE_C_COMPILER} DIRECTORY)
  set(nl_ndk ${CMAKE_ANDROID_NDK})
  if(NOT nl_ndk)
    set(nl_ndk ${ANDROID_NDK})
  endif()
  set(nl_ossl_env "ANDROID_NDK_ROOT=${nl_ndk}" "PATH=${nl_ndk_bin}:$ENV{PATH}")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
  set(nl_ossl_target linux-aarch64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  set(nl_ossl_target linux-x86_64)
else()
  message(FATAL_ERROR "NL_THIRD_PARTY_FROM_SOURCE: no OpenSSL target for ${CMAKE_SYSTEM_PROCESSOR}")
endif()
if(CMAKE_C_COMPILER_TARGET)
  string(APPEND nl_ossl_flags " --target=${CMAKE_C_COMPILER_TARGET}")
endif()
if(CMAKE_SYSROOT)
  string(APPEND nl_ossl_flags " --sysroot=${CMAKE_SYSROOT}")
endif()
set(nl_ossl_stamp "${nl_openssl_src};${nl_ossl_target};${nl_ossl_cc};${nl_ossl_flags}")
set(nl_ossl_stampfile ${nl_tp_work}/openssl.stamp)
set(nl_ossl_have "")
if(EXISTS ${nl_ossl_stampfile})
  file(READ ${nl_ossl_stampfile} nl_ossl_have)
endif()
if(NOT nl_ossl_have STREQUAL nl_ossl_stamp)
  message(STATUS "Building OpenSSL from source (${nl_openssl_src}, ${nl_ossl_target})")
  string(TIMESTAMP t0 "%s")
  set(b ${nl_tp_work}/openssl)
  file(REMOVE_RECURSE ${b})
  file(MAKE_DIRECTORY ${b})
  set(nl_ossl_launch "${nl_ossl_cc}")
  if(CCACHE_PROGRAM)
    set(nl_ossl_launch "${CCACHE_PROGRAM} ${nl_ossl_cc}")
  endif()
  # Static libraries only; no engines or modules to load at run time; certificates where the
  # system keeps them (curl names the folder, see below).
  nl_tp_run("OpenSSL: Configure" ${nl_tp_work}/openssl-configure
    ${CMAKE_COMMAND} -E chdir ${b} env ${nl_ossl_env} "CC=${nl_ossl_launch}" "CFLAGS=${nl_ossl_flags}"
    perl ${nl_openssl_src}/Configure ${nl_ossl_target} no-shared no-module no-engine no-tests no-dso
    --prefix=${NL_THIRD_PARTY_PREFIX} --libdir=lib --openssldir=/etc/ssl)
  nl_tp_run("OpenSSL: make" ${nl_tp_work}/openssl-build ${CMAKE_COMMAND} -E chdir ${b} make -j${nl_tp_jobs} build_libs)
  nl_tp_run("OpenSSL: install" ${nl_tp_work}/openssl-install ${CMAKE_COMMAND} -E chdir ${b} make install_dev)
  string(TIMESTAMP t1 "%s")
  math(EXPR secs "${t1} - ${t0}")
  message(STATUS "Built OpenSSL from source in ${secs} s")
  file(WRITE ${nl_ossl_stampfile} "${nl_ossl_stamp}")
endif()

# --- SDL2 (shared, as on the phone), then SDL2_mixer over it.
nl_tp_source(libsdl2 nl_sdl2_src)
set(nl_sdl2_args -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON)
if(NOT ANDROID)
  # X11 (from the sysroot) is enough to open the window; Wayland would need the host's scanner.
  list(APPEND nl_sdl2_args -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF -DSDL_VULKAN=OFF)
endif()
nl_tp_cmake(sdl2 ${nl_sdl2_src} "${nl_sdl2_src}" ${nl_sdl2_args})

nl_tp_source(libsdl2-mixer nl_mixer_src)
nl_tp_cmake(sdl2_mixer ${nl_mixer_src} "${nl_mixer_src}" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF
  -DSDL2MIXER_WAVE=ON -DSDL2_DIR=${NL_THIRD_PARTY_PREFIX}/lib/cmake/SDL2)

# --- curl: HTTP, HTTPS and file:// (the game reads local files through it too) over the OpenSSL
# above; on a phone the certificates are the system's
# folder of hashed PEM files, which OpenSSL reads as its CA path.
nl_tp_source(curl nl_curl_src)
if(ANDROID)
  set(nl_curl_ca -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=/system/etc/security/cacerts)
else()
  set(nl_curl_ca -DCURL_CA_BUNDLE=/etc/ssl/certs/ca-certificates.crt -DCURL_CA_PATH=/etc/ssl/certs)
endif()
nl_tp_cmake(curl ${nl_curl_src} "${nl_curl_src};${nl_ossl_stamp}" -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF
  -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DCURL_DISABLE_DICT=ON -DCURL_DISABLE_FTP=ON -DCURL_DISABLE_GOPHER=ON
  -DCURL_DISABLE_IMAP=ON -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DCURL_DISABLE_MQTT=ON -DCURL_DISABLE_POP3=ON
  -DCURL_DISABLE_RTSP=ON -DCURL_DISABLE_SMB=ON -DCURL_DISABLE_SMTP=ON -DCURL_DISABLE_TELNET=ON -DCURL_DISABLE_TFTP=ON -DCURL_USE_OPENSSL=ON -DCURL_ZLIB=OFF -DCURL_USE_LIBSSH2=OFF
  -DCURL_USE_LIBPSL=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DENABLE_THREADED_RESOLVER=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON ${nl_curl_ca}
  -DOPENSSL_INCLUDE_DIR=${NL_THIRD_PARTY_PREFIX}/include
  -DOPENSSL_CRYPTO_LIBRARY=${NL_THIRD_PARTY_PREFIX}/lib/libcrypto.a
  -DOPENSSL_SSL_LIBRARY=${NL_THIRD_PARTY_PREFIX}/lib/libssl.a
  -DOPENSSL_USE_STATIC_LIBS=ON)

# --- SQLite: Debian's source is SQLite's source tree, not the amalgamation; its own tools make
# sqlite3.c on the host (a C compiler and tclsh), and that one file is compiled here.
nl_tp_source(sqlite3 nl_sqlite_src)
set(nl_sqlite_out ${nl_tp_work}/sqlite3-amalgamation)
if(NOT EXISTS ${nl_sqlite_out}/.complete-${nl_sqlite_src})
  find_program(NL_TCLSH NAMES tclsh tclsh8.6 REQUIRED)
  message(STATUS "Making SQLite's amalgamation (${nl_sqlite_src})")
  file(REMOVE_RECURSE ${nl_sqlite_out})
  file(MAKE_DIRECTORY ${nl_sqlite_out})
  # The host's own compiler and environment: these are host tools (lemon, mkkeywordhash).
  nl_tp_run("SQLite: configure" ${nl_tp_work}/sqlite3-configure ${CMAKE_COMMAND} -E chdir ${nl_sqlite_out}
    env -u CC -u CFLAGS ${nl_sqlite_src}/configure --disable-tcl --disable-readline)
  nl_tp_run("SQLite: sqlite3.c" ${nl_tp_work}/sqlite3-make ${CMAKE_COMMAND} -E chdir ${nl_sqlite_out}
    make TCLSH_CMD=${NL_TCLSH} sqlite3.c)
  file(WRITE ${nl_sqlite_out}/.complete-${nl_sqlite_src} "")
endif()
add_library(nl_sqlite3 STATIC ${nl_sqlite_out}/sqlite3.c)
target_include_directories(nl_sqlite3 SYSTEM PUBLIC ${nl_sqlite_out})
target_compile_definitions(nl_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(nl_sqlite3 PRIVATE -w)
target_link_libraries(nl_sqlite3 PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
set_target_properties(nl_sqlite3 PROPERTIES POSITION_INDEPENDENT_CODE ON)  # it goes into libmain.so
add_library(SQLite::SQLite3 ALIAS nl_sqlite3)

# --- stb (images, image writing, rectangle packing, TrueType, Vorbis): single-file libraries;
# compiled here as Debian's libstb compiles them (the same parts, with Debian's patches), headers
# under the names Debian installs (stb_vorbis.c as stb_vorbis.h).
nl_tp_source(libstb nl_stb_src)
set(nl_stb_inc ${NL_THIRD_PARTY_PREFIX}/include/stb)
file(MAKE_DIRECTORY ${nl_stb_inc})
foreach(h stb_image.h stb_image_write.h stb_rect_pack.h stb_truetype.h)
  configure_file(${nl_stb_src}/${h} ${nl_stb_inc}/${h} COPYONLY)
endforeach()
configure_file(${nl_stb_src}/stb_vorbis.c ${nl_stb_inc}/stb_vorbis.h COPYONLY)
foreach(part stb_image stb_image_write)
  string(TOUPPER ${part} upper)
  file(WRITE ${nl_tp_work}/${part}.c.in "#define ${upper}_IMPLEMENTATION\n#include \"${part}.h\"\n")
  configure_file(${nl_tp_work}/${part}.c.in ${nl_tp_work}/${part}.c COPYONLY)
endforeach()
add_library(nl_stb STATIC ${nl_tp_work}/stb_image.c ${nl_tp_work}/stb_image_write.c ${nl_stb_src}/stb_rect_pack_truetype.c
                          ${nl_stb_src}/stb_vorbis.c)
target_include_directories(nl_stb SYSTEM PUBLIC ${nl_stb_inc})
target_compile_options(nl_stb PRIVATE -w -fwrapv)
target_link_libraries(nl_stb PUBLIC m)
set_target_properties(nl_stb PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(PkgConfig::STB ALIAS nl_stb)

# --- glm and nlohmann-json: headers only.
nl_tp_source(glm nl_glm_src)
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${nl_glm_src})
nl_tp_source(nlohmann-json3 nl_json_src)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${nl_json_src}/single_include)

# --- libepoxy, the GL loader: its dispatch code is generated on the host by its own script from
# the Khronos registry files in its tree (gen_dispatch.py, with python3: no meson needed), then
# compiled here like our code (nl_epoxy, static, with the headers the game includes as
# <epoxy/gl.h>). The dispatch follows the context the window made: on Android SDL makes an EGL
# context (EGL, no GLX, no X11); on Linux SDL's X11 window makes a GLX context (for OpenGL ES too,
# through GLX_EXT_create_context_es2_profile, else EGL), so there it has both, as Debian builds it.
# Only the upstream source: the mirror lacks Debian's part, which changes no code (debian-source).
nl_tp_source(libepoxy nl_epoxy_src)
find_program(NL_PYTHON3 NAMES python3 HINTS /usr/bin REQUIRED NO_CMAKE_FIND_ROOT_PATH)  # Debian's python3 (packages.txt)
if(ANDROID)
  set(nl_epoxy_apis gl egl)
  set(nl_epoxy_glx 0)
  set(nl_epoxy_x11 0)
else()
  set(nl_epoxy_apis gl egl glx)
  set(nl_epoxy_glx 1)
  set(nl_epoxy_x11 1)
endif()
set(nl_epoxy_gen ${nl_tp_work}/epoxy)
set(nl_epoxy_inc ${NL_THIRD_PARTY_PREFIX}/include/epoxy)
set(nl_epoxy_stamp "${nl_epoxy_src};${nl_epoxy_apis}")
set(nl_epoxy_have "")
if(EXISTS ${nl_epoxy_gen}/.stamp)
  file(READ ${nl_epoxy_gen}/.stamp nl_epoxy_have)
endif()
if(NOT nl_epoxy_have STREQUAL nl_epoxy_stamp)
  message(STATUS "Generating libepoxy's dispatch code (${nl_epoxy_src}: ${nl_epoxy_apis})")
  file(REMOVE_RECURSE ${nl_epoxy_gen} ${nl_epoxy_inc})
  file(MAKE_DIRECTORY ${nl_epoxy_gen} ${nl_epoxy_inc})
  foreach(api ${nl_epoxy_apis})
    nl_tp_run("libepoxy: ${api} dispatch" ${nl_epoxy_gen}/gen-${api}
      ${NL_PYTHON3} ${nl_epoxy_src}/src/gen_dispatch.py --includedir=${nl_epoxy_inc} --srcdir=${nl_epoxy_gen}
      ${nl_epoxy_src}/registry/${api}.xml)
  endforeach()
  file(WRITE ${nl_epoxy_gen}/.stamp "${nl_epoxy_stamp}")
endif()
foreach(h common.h ${nl_epoxy_apis})
  if(NOT h MATCHES "\\.h$")
    set(h ${h}.h)
  endif()
  configure_file(${nl_epoxy_src}/include/epoxy/${h} ${nl_epoxy_inc}/${h} COPYONLY)
endforeach()
# What meson's configure step would write (EPOXY_PUBLIC stays the headers' plain extern: static).
file(WRITE ${nl_epoxy_gen}/config.h.in
  "#define ENABLE_EGL 1\n#define ENABLE_GLX ${nl_epoxy_glx}\n#define ENABLE_X11 ${nl_epoxy_x11}\n"
  "#define PACKAGE_NAME \"libepoxy\"\n#define PACKAGE_VERSION \"1.5.10\"\n#define PACKAGE_STRING \"libepoxy-1.5.10\"\n")
configure_file(${nl_epoxy_gen}/config.h.in ${nl_epoxy_gen}/config.h COPYONLY)
set(nl_epoxy_sources ${nl_epoxy_src}/src/dispatch_common.c)
foreach(api ${nl_epoxy_apis})
  list(APPEND nl_epoxy_sources ${nl_epoxy_gen}/${api}_generated_dispatch.c)
  if(NOT api STREQUAL "gl")
    list(APPEND nl_epoxy_sources ${nl_epoxy_src}/src/dispatch_${api}.c)
  endif()
endforeach()
add_library(nl_epoxy STATIC ${nl_epoxy_sources})
target_include_directories(nl_epoxy SYSTEM PUBLIC ${NL_THIRD_PARTY_PREFIX}/include)
target_include_directories(nl_epoxy PRIVATE ${nl_epoxy_gen} ${nl_epoxy_src}/src)
# Its own C dialect and the one flag its code relies on; its warnings are not ours to fix.
target_compile_options(nl_epoxy PRIVATE -std=gnu99 -fno-strict-aliasing -Wno-int-conversion -w)
target_link_libraries(nl_epoxy PUBLIC ${CMAKE_DL_LIBS})
# Inside libmain.so, not part of what it exports.
set_target_properties(nl_epoxy PROPERTIES POSITION_INDEPENDENT_CODE ON C_VISIBILITY_PRESET hidden)
add_library(PkgConfig::EPOXY ALIAS nl_epoxy)

# --- The targets, under the names of the packages they stand for.
set(P ${NL_THIRD_PARTY_PREFIX})
add_library(OpenSSL::Crypto STATIC IMPORTED GLOBAL)
set_target_properties(OpenSSL::Crypto PROPERTIES IMPORTED_LOCATION ${P}/lib/libcrypto.a
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS}")
add_library(OpenSSL::SSL STATIC IMPORTED GLOBAL)
set_target_properties(OpenSSL::SSL PROPERTIES IMPORTED_LOCATION ${P}/lib/libssl.a
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include INTERFACE_LINK_LIBRARIES OpenSSL::Crypto)
add_library(CURL::libcurl STATIC IMPORTED GLOBAL)
set_target_properties(CURL::libcurl PROPERTIES IMPORTED_LOCATION ${P}/lib/libcurl.a
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
  INTERFACE_LINK_LIBRARIES "OpenSSL::SSL;Threads::Threads")
file(GLOB nl_sdl2_so ${P}/lib/libSDL2-2.0.so ${P}/lib/libSDL2.so)
list(GET nl_sdl2_so 0 nl_sdl2_so)
add_library(PkgConfig::SDL2 SHARED IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2 PROPERTIES IMPORTED_LOCATION ${nl_sdl2_so}
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include/SDL2 INTERFACE_COMPILE_DEFINITIONS _REENTRANT)
add_library(PkgConfig::SDL2_MIXER STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES IMPORTED_LOCATION ${P}/lib/libSDL2_mixer.a
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include/SDL2 INTERFACE_LINK_LIBRARIES PkgConfig::SDL2)
message(STATUS "Third-party libraries from source in ${P}")
