# Helpers of the scripts that inline the page and the studio and carry them as bytes.
# mirvo_check_inlinable(NAME TEXT): a script or style that goes inline into a
# page must not hold "</script": the browser would end the inline script there.
function(mirvo_check_inlinable name text)
  string(FIND "${text}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name} holds \"</script\", which cannot be inlined")
  endif()
endfunction()

# mirvo_require_marker(FILE TEXT MARKER): TEXT, read from FILE, holds MARKER.
function(mirvo_require_marker file text marker)
  string(FIND "${text}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} has no ${marker}")
  endif()
endfunction()

# mirvo_write_bytes_source(FILE SOURCE ARRAY FUNCTION): writes FILE's bytes
# into a C++ source whose mirvo::web::FUNCTION() returns them, so that mirvo
# carries its pages in itself.
function(mirvo_write_bytes_source file source array function)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Lines of 32 bytes keep the source readable for the compiler's messages.
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  file(WRITE ${source} "// Generated from web/ by embed_bytes.cmake: do not edit.
#include \"web/page_template.h\"

namespace {
const unsigned char ${array}[${size}] = {
${bytes}
};
}  // namespace

std::string_view mirvo::web::${function}() { return {reinterpret_cast<const char*>(${array}), sizeof ${array}}; }
")
endfunction()

# mirvo_join_scripts(OUT FILE...): the files' texts one after another, each
# ended by a line break and checked inlinable.
function(mirvo_join_scripts out)
  set(joined "")
  foreach(part ${ARGN})
    file(READ ${part} text)
    mirvo_check_inlinable(${part} "${text}")
    string(APPEND joined "${text}\n")
  endforeach()
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# mirvo_fill_page(NAME PAGE TEMPLATE SOURCE ARRAY FUNCTION [MARKER VARIABLE]...):
# the text in variable PAGE (read from NAME) with each MARKER replaced by the
# text in its VARIABLE (names, not texts: a script's semicolons would split a
# list), in that order, written to TEMPLATE and as bytes into SOURCE. Every
# MARKER must be there.
function(mirvo_fill_page _name _page _template _source _array _function)
  # Its own names start with an underscore: the caller's variables are read
  # by name, and a parameter of the same name would hide one.
  set(_filled "${${_page}}")
  set(_pairs ${ARGN})
  list(LENGTH _pairs _count)
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE 0 ${_last} 2)
    math(EXPR _j "${_i} + 1")
    list(GET _pairs ${_i} _marker)
    list(GET _pairs ${_j} _variable)
    mirvo_require_marker(${_name} "${_filled}" ${_marker})
    string(REPLACE "${_marker}" "${${_variable}}" _filled "${_filled}")
  endforeach()
  file(WRITE ${_template} "${_filled}")
  mirvo_write_bytes_source(${_template} ${_source} ${_array} ${_function})
endfunction()
