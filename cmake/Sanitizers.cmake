# The test build runs under AddressSanitizer and UndefinedBehaviorSanitizer.
if(OW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The tests start instrumented programs thousands of times (the tools for each probe movie);
  # a position-dependent program needs no start-up relocation of its large instrumented data.
  add_link_options(-no-pie)
endif()
