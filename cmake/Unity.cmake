# Unity builds: the large targets compile their sources a few at a time as one translation unit.
# Most of a file's compile time in the test build goes to parsing the toolkit, test-framework and
# standard headers; a batch parses them once for all its files.
#
# A file that cannot share a batch (a file-local name that another file of the target defines
# too, a macro it leaves defined) is compiled on its own: list it in ow_unity_exclude(), or its
# whole folder in ow_unity_exclude_folder() where every file follows one pattern of file-local
# names. -DOW_UNITY=OFF compiles every file on its own. cmake/UnityBatches.cmake names the batched
# targets and the sources of each that compile on their own.
option(OW_UNITY "Compile the large targets in batches of sources (unity build)" ON)
set(OW_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# ow_unity(TARGET...): each target compiles in batches.
function(ow_unity)
  if(NOT OW_UNITY)
    return()
  endif()
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${OW_UNITY_BATCH})
    # g++ takes a source included into a batch for a header and warns about the test classes
    # deriving from fixtures of the file's anonymous namespace; that is the normal case here.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()

# ow_unity_exclude(TARGET SOURCE...): the sources compile on their own (paths as in the target's
# source list, relative to the calling folder).
function(ow_unity_exclude target)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# ow_unity_exclude_folder(TARGET FOLDER...): every source of the target under the folders (relative
# to the project) compiles on its own, the files added later included.
function(ow_unity_exclude_folder target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  foreach(folder ${ARGN})
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} OUTPUT_VARIABLE absolute)
      string(FIND "${absolute}" "${PROJECT_SOURCE_DIR}/${folder}/" at)
      if(at EQUAL 0)
        set_source_files_properties(${absolute} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
