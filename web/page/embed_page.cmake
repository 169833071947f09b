# cmake -DPAGE= -DSTYLE= -DENGINE= -DMODULES="a.js;b.js" -DTEMPLATE= -DSOURCE= -P embed_page.cmake
# Puts the style, the compiled engine and the modules that call it (the
# memory helper, the engine's wrapper, the page's own), in their order, into the page (TEMPLATE, kept for the tests) and
# writes it as bytes into a C++ source (SOURCE). The page stays one file that
# fetches nothing.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../embed_bytes.cmake)
file(READ ${PAGE} page)
file(READ ${STYLE} style)
file(READ ${ENGINE} engine)
set(modules "")
foreach(part ${MODULES})
  file(READ ${part} text)
  mirvo_check_inlinable(${part} "${text}")
  string(APPEND modules "${text}\n")
endforeach()
foreach(part style engine)
  mirvo_check_inlinable(${part} "${${part}}")
endforeach()
foreach(marker /*@STYLE@*/ /*@ENGINE@*/ /*@MODULES@*/ @MIRVO_QUIZ@ @MIRVO_MEDIA@)
  mirvo_require_marker(page.html "${page}" ${marker})
endforeach()
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@ENGINE@*/" "${engine}" page "${page}")
string(REPLACE "/*@MODULES@*/" "${modules}" page "${page}")
file(WRITE ${TEMPLATE} "${page}")
mirvo_write_bytes_source(${TEMPLATE} ${SOURCE} kPage pageTemplate)
