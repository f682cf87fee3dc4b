# Warnings are errors for our own code. Link kv_warnings into every target of ours.
add_library(kv_warnings INTERFACE)
target_compile_options(kv_warnings INTERFACE
  -Wall -Wextra -Werror
  -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
  # The class framework passes many callbacks whose arguments a given override ignores.
  -Wno-unused-parameter
)
