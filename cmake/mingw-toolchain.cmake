# The part the two Windows toolchains share: the posix-thread variant of
# mingw-w64 (the win32-thread variant has no std::mutex, which GoogleTest
# needs), its own sysroot only, and Wine as ctest's emulator. The including
# file sets MIRVO_MINGW_CPU (i686 or x86_64) and MIRVO_WINE_BUILD_ARCH (win32
# or win64: which Wine loader runs what this toolchain builds).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MIRVO_MINGW_CPU})
set(CMAKE_C_COMPILER ${MIRVO_MINGW_CPU}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${MIRVO_MINGW_CPU}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${MIRVO_MINGW_CPU}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MIRVO_MINGW_CPU}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${MIRVO_WINE_BUILD_ARCH})
