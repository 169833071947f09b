# cmake -DSTUDIO= -DSTYLE= -DLIBRARIES="a.js;b.js" -DMODULES="c.js;d.js" -DVERSION= -DTEMPLATE= -DSOURCE= -P embed_studio.cmake
# Puts the studio's style, the script libraries (the authoring core compiled
# to WebAssembly, its calling script, fflate) and the studio's own modules, in
# their order, and mirvo's VERSION, into studio.html (TEMPLATE, kept for the tests) and writes it
# as bytes into a C++ source (SOURCE). `mirvo studio` adds the players and
# the page at their markers.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../embed_bytes.cmake)
file(READ ${STUDIO} studio)
file(READ ${STYLE} style)
mirvo_join_scripts(libraries ${LIBRARIES})
mirvo_join_scripts(modules ${MODULES})
mirvo_fill_page(studio.html studio ${TEMPLATE} ${SOURCE} kStudio studioTemplate
                @MIRVO_VERSION@ VERSION /*@STYLE@*/ style /*@LIBRARIES@*/ libraries /*@MODULES@*/ modules)
