# Bullet built from Debian's source package with this project's compiler and flags, so the desktop,
# sanitizer, fuzzing and aarch64 builds all run the same physics code. scripts/lib/bullet-source
# fetches, checks and unpacks it once per machine; NL_BULLET_SOURCE_DIR names another unpacked copy
# (its src/ folder). Only the parts the game uses are compiled: LinearMath, collision, dynamics.
set(NL_BULLET_SOURCE_DIR "" CACHE PATH "Bullet's unpacked src/ folder (empty: fetched by scripts/lib/bullet-source)")
if(NOT NL_BULLET_SOURCE_DIR)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/lib/bullet-source
    OUTPUT_VARIABLE bullet_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE bullet_rc)
  if(NOT bullet_rc EQUAL 0)
    message(FATAL_ERROR "Bullet's source could not be fetched (scripts/lib/bullet-source, see above)")
  endif()
  set(NL_BULLET_SOURCE_DIR "${bullet_dir}" CACHE PATH "Bullet's unpacked src/ folder" FORCE)
endif()
if(NOT EXISTS ${NL_BULLET_SOURCE_DIR}/LinearMath/btScalar.h)
  message(FATAL_ERROR "NL_BULLET_SOURCE_DIR=${NL_BULLET_SOURCE_DIR} holds no Bullet source")
endif()

file(GLOB_RECURSE NL_BULLET_SOURCES CONFIGURE_DEPENDS
  ${NL_BULLET_SOURCE_DIR}/LinearMath/*.cpp
  ${NL_BULLET_SOURCE_DIR}/BulletCollision/*.cpp
  ${NL_BULLET_SOURCE_DIR}/BulletDynamics/*.cpp)
add_library(nl_bullet STATIC ${NL_BULLET_SOURCES})
# Bullet's own code, not ours: its warnings stay quiet and its headers count as system headers.
target_compile_options(nl_bullet PRIVATE -w)
# The sanitizer and fuzzing builds check our code: Bullet's own is compiled plain there (the
# allocator checks still see its memory), so a finding in Bullet's internals does not stop them.
if(NL_SANITIZE OR NL_BUILD_FUZZ)
  target_compile_options(nl_bullet PRIVATE -fno-sanitize=all)
endif()
target_include_directories(nl_bullet SYSTEM PUBLIC ${NL_BULLET_SOURCE_DIR})
# Its sin/cos/atan2/... calls resolve to the game's deterministic maths (platform/detmath).
target_link_libraries(nl_bullet PUBLIC nl_detmath Threads::Threads)
