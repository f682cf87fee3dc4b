# The test build runs under AddressSanitizer and UndefinedBehaviorSanitizer.
if(OW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The tests start instrumented programs thousands of times (the tools for each probe movie);
  # a position-dependent program needs no start-up relocation of its large instrumented data.
  add_link_options(-no-pie)
  # The sanitizers' reports need files and lines only: line tables (-g1) in place of full debug
  # information halve the objects and cut a cold build's compile and link time by a fifth.
  # A debugger session wants the rest: -DOW_FULL_DEBUG_INFO=ON.
  option(OW_FULL_DEBUG_INFO "Full debug information in the sanitizer build" OFF)
  if(NOT OW_FULL_DEBUG_INFO)
    add_compile_options($<$<CONFIG:Debug>:-g1>)
  endif()
endif()
