# Cross-compiling for Windows x86-64 with Debian's mingw-w64 (posix threads,
# so std::thread and std::mutex work). Used for Qt, the libraries of the
# Windows SDK (scripts/windows-sdk.sh) and the program (`make windows`).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(FUNDO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FUNDO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FUNDO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${FUNDO_MINGW}-windres)
set(CMAKE_AR /usr/bin/${FUNDO_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${FUNDO_MINGW}-ranlib CACHE FILEPATH "")

# Headers, libraries and CMake packages come from the mingw sysroot and, for
# the program, from the SDK's libraries; programs (moc, rcc, rsvg-convert)
# from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${FUNDO_MINGW})
if(FUNDO_WINDOWS_SDK)
  list(APPEND CMAKE_FIND_ROOT_PATH ${FUNDO_WINDOWS_SDK}/libs)
  list(APPEND CMAKE_PREFIX_PATH ${FUNDO_WINDOWS_SDK}/libs)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FUNDO_WINDOWS_SDK)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
