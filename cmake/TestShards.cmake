# A test program runs as a few ctest entries, each one process running every Nth test: starting an
# instrumented program costs more than most single tests, so one process per test would spend
# most of the run starting programs. Larger programs get more shards to keep the cores busy.
#
# COST: the seconds the program's longest shard took in a full run. Without timings of its own (a
# fresh clone) ctest starts the tests in the order they were added, so a long one added late starts
# near the end and leaves the other cores idle; given costs, it starts the costliest first.
function(ow_add_test_shards target label shards)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "COST" "")
  foreach(index RANGE 1 ${shards})
    math(EXPR zero_based "${index} - 1")
    set(name ${target}.${index}of${shards})
    add_test(NAME ${name} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 900
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${zero_based}")
    if(arg_COST)
      set_tests_properties(${name} PROPERTIES COST ${arg_COST})
    endif()
  endforeach()
endfunction()
