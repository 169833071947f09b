# cmake -DPAGE= -DSTYLE= -DENGINE= -DMODULES="a.js;b.js" -DTEMPLATE= -DSOURCE= -P embed_page.cmake
# Puts the style, the compiled engine and the modules that call it (the
# memory helper, the engine's wrapper, the page's own), in their order, into
# the page (TEMPLATE, kept for the tests) and writes it as bytes into a C++
# source (SOURCE). The page stays one file that fetches nothing; `mirvo
# export` fills its quiz and media markers.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../embed_bytes.cmake)
file(READ ${PAGE} page)
file(READ ${STYLE} style)
file(READ ${ENGINE} engine)
foreach(part style engine)
  mirvo_check_inlinable(${part} "${${part}}")
endforeach()
mirvo_join_scripts(modules ${MODULES})
foreach(marker @MIRVO_QUIZ@ @MIRVO_MEDIA@)
  mirvo_require_marker(page.html "${page}" ${marker})
endforeach()
mirvo_fill_page(page.html page ${TEMPLATE} ${SOURCE} kPage pageTemplate
                /*@STYLE@*/ style /*@ENGINE@*/ engine /*@MODULES@*/ modules)
