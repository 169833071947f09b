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
