# cmake -DPAGE= -DSTYLE= -DSCRIPT= -DAPI= -DPLATFORM= -DENGINE= -DTEMPLATE= -DSOURCE= -P embed_page.cmake
# Puts the style, the compiled engine, its calling script, the platform reporter and the page script into the page (TEMPLATE,
# kept for the tests) and writes it as bytes into a C++ source (SOURCE).
cmake_minimum_required(VERSION 3.25)
file(READ ${PAGE} page)
file(READ ${STYLE} style)
file(READ ${SCRIPT} script)
file(READ ${ENGINE} engine)
file(READ ${API} api)
file(READ ${PLATFORM} platform)
foreach(part style script engine api platform)
  # The browser would end the inline script there.
  string(FIND "${${part}}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${part} holds \"</script\", which cannot be inlined")
  endif()
endforeach()
foreach(marker STYLE ENGINE API PLATFORM SCRIPT)
  string(FIND "${page}" "/*@${marker}@*/" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "page.html has no /*@${marker}@*/")
  endif()
endforeach()
string(FIND "${page}" "@MIRVO_QUIZ@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "page.html has no @MIRVO_QUIZ@ for the quiz")
endif()
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@ENGINE@*/" "${engine}" page "${page}")
string(REPLACE "/*@API@*/" "${api}" page "${page}")
string(REPLACE "/*@PLATFORM@*/" "${platform}" page "${page}")
string(REPLACE "/*@SCRIPT@*/" "${script}" page "${page}")
file(WRITE ${TEMPLATE} "${page}")

file(READ ${TEMPLATE} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of 32 bytes keep the source readable for the compiler's messages.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${SOURCE} "// Generated from web/ by embed_page.cmake: do not edit.
#include \"web/page_template.h\"

namespace {
const unsigned char kPage[${size}] = {
${bytes}
};
}  // namespace

std::string_view mirvo::web::pageTemplate() { return {reinterpret_cast<const char*>(kPage), sizeof kPage}; }
")
