# LLVM's linker (Debian's lld, installed by make setup) links the large instrumented programs in a
# third of the time the default linker takes; without it the default linker stays.
option(OW_FAST_LINKER "Link with lld where the compiler can use it" ON)
if(OW_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld OW_HAVE_LLD)
  if(OW_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
