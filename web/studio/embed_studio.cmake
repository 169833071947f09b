# cmake -DSTUDIO= -DSTYLE= -DLIBRARIES="a.js;b.js" -DMODULES="c.js;d.js" -DTEMPLATE= -DSOURCE= -P embed_studio.cmake
# Puts the studio's style, the script libraries (the authoring core compiled
# to WebAssembly, its calling script, fflate) and the studio's own modules, in
# their order, into studio.html (TEMPLATE, kept for the tests) and writes it
# as bytes into a C++ source (SOURCE). `mirvo studio` adds the players and
# the page at their markers.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../embed_bytes.cmake)
file(READ ${STUDIO} studio)
file(READ ${STYLE} style)
foreach(list LIBRARIES MODULES)
  set(joined "")
  foreach(part ${${list}})
    file(READ ${part} text)
    mirvo_check_inlinable(${part} "${text}")
    string(APPEND joined "${text}\n")
  endforeach()
  set(${list}_TEXT "${joined}")
endforeach()
foreach(marker /*@STYLE@*/ /*@LIBRARIES@*/ /*@MODULES@*/)
  mirvo_require_marker(studio.html "${studio}" ${marker})
endforeach()
string(REPLACE "/*@STYLE@*/" "${style}" studio "${studio}")
string(REPLACE "/*@LIBRARIES@*/" "${LIBRARIES_TEXT}" studio "${studio}")
string(REPLACE "/*@MODULES@*/" "${MODULES_TEXT}" studio "${studio}")
file(WRITE ${TEMPLATE} "${studio}")
mirvo_write_bytes_source(${TEMPLATE} ${SOURCE} kStudio studioTemplate)
