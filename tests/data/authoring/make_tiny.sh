#!/usr/bin/env bash
# Rebuilds tiny.exe (PE32) and tiny64.exe (PE32+), the fixtures of the PE
# reader's and resource writer's tests, from one source and one resource script.
set -euo pipefail
cd "$(dirname "$0")"
# build WINDRES GCC ENTRY OUTPUT: x86 decorates the stdcall entry's name, x64
# has a single calling convention and no decoration.
build() {
  "$1" tiny.rc -O coff -o "$4.res.o"
  "$2" -Os -s -nostdlib -mwindows -e "$3" -Wl,--dynamicbase -Wl,--nxcompat tiny.c "$4.res.o" -o "$4"
  rm -f "$4.res.o"
}
build i686-w64-mingw32-windres i686-w64-mingw32-gcc _start@0 tiny.exe
build x86_64-w64-mingw32-windres x86_64-w64-mingw32-gcc-posix start tiny64.exe
