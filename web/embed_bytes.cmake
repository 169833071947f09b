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
