# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, so that
# std::thread and std::mutex are there), against the libraries tools/windows/build_deps.sh
# builds into build-windows/deps.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KENO_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KENO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KENO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KENO_MINGW_TRIPLE}-windres)

# Where the Windows libraries are: KENO_WINDOWS_DEPS from the command line or the environment,
# else build-windows/deps of this tree.
if(NOT KENO_WINDOWS_DEPS)
  if(DEFINED ENV{KENO_WINDOWS_DEPS})
    set(KENO_WINDOWS_DEPS $ENV{KENO_WINDOWS_DEPS})
  else()
    get_filename_component(KENO_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build-windows/deps
      ABSOLUTE)
  endif()
endif()
# try_compile runs this file again in a tree of its own: pass the folder on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KENO_WINDOWS_DEPS)
set(ENV{KENO_WINDOWS_DEPS} ${KENO_WINDOWS_DEPS})

set(CMAKE_FIND_ROOT_PATH /usr/${KENO_MINGW_TRIPLE} ${KENO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the Windows libraries only, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR}
  "${KENO_WINDOWS_DEPS}/lib/pkgconfig:/usr/${KENO_MINGW_TRIPLE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Static libraries (libpng, inih, zlib) bring the libraries they use themselves.
set(PKG_CONFIG_ARGN --static)
