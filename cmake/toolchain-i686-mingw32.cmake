# Cross-compiles the 32-bit Windows player (the one we ship: it runs on every
# Windows); its tests run under Wine's 32-bit loader.
set(MIRVO_MINGW_CPU i686)
set(MIRVO_WINE_BUILD_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
