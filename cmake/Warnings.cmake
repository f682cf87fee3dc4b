# Warnings for our own code. Link kv_warnings into every target of ours.
# They are errors in the test build (Debug, which CI runs); optimised builds keep them as warnings,
# because g++'s -O2/-O3 analyses report false positives inside the standard headers
# (-Wrestrict, -Wmaybe-uninitialized) that must not stop a user's build.
option(OW_WERROR "Treat warnings as errors (default: on in Debug builds)" OFF)
add_library(kv_warnings INTERFACE)
target_compile_options(kv_warnings INTERFACE
  -Wall -Wextra
  -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
  # The class framework passes many callbacks whose arguments a given override ignores.
  -Wno-unused-parameter
  $<$<OR:$<CONFIG:Debug>,$<BOOL:${OW_WERROR}>>:-Werror>
  # g++ 12 bug 105651: std::string's inlined copy reports impossible overlaps at -O2 and above.
  # (g++ only: clang has no such warning and would warn about the unknown option.)
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict>
)
