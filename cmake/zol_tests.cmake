# Every test of ctest has a time limit, so that no test can hold up a run
# (the test runner's own deadlines end a hung program sooner, with a clearer
# message); scripts/check-test-limits, itself a test, fails on any without. The tests that drive tmux carry the label "tmux": `make test`
# runs them once more when they fail, as a loaded machine can miss their
# waits; no other test gets a second chance.

set(ZOL_TEST_TIMEOUT 300 CACHE STRING "Seconds a ctest test may take before it fails")
if(ZOL_SANITIZE)
  math(EXPR ZOL_TEST_TIMEOUT_USED "${ZOL_TEST_TIMEOUT} * 3")
else()
  set(ZOL_TEST_TIMEOUT_USED ${ZOL_TEST_TIMEOUT})
endif()

# The tests of a GoogleTest program, each one a ctest test with the time
# limit:   zol_add_gtest(my_test)   or   zol_add_gtest(my_test LABELS tmux)
function(zol_add_gtest target)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  set(properties TIMEOUT ${ZOL_TEST_TIMEOUT_USED})
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 PROPERTIES ${properties})
endfunction()

# A test of a command, with the time limit; the arguments are add_test()'s:
#   zol_add_test(NAME my_check COMMAND ${CMAKE_SOURCE_DIR}/scripts/my-check)
function(zol_add_test)
  cmake_parse_arguments(ARG "" "NAME" "" ${ARGN})
  add_test(${ARGN})
  set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${ZOL_TEST_TIMEOUT_USED})
endfunction()
