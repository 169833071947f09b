# Cross-compiles the 64-bit Windows player; its tests run under Wine's 64-bit
# loader, which works on machines that cannot execute 32-bit code.
set(MIRVO_MINGW_CPU x86_64)
set(MIRVO_WINE_BUILD_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
