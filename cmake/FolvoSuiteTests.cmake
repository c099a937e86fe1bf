# Run as a script after a test program is linked: lists its GoogleTest suites
# and writes one CTest entry per suite to CTEST_FILE, named after the suite and
# running its cases in one process (a sanitizer build spends about a second
# starting each process). A suite instantiated as "Shards" spreads one long
# sweep over processors, so each of its cases keeps an entry of its own, and
# so does each case of a suite named in LONG_SUITES (cases that run for
# minutes), as `Suite.Case`. The long suites' cases, then the entries whose
# names say they sweep the corpus or the benchmark documents, carry a high
# COST, so that a first run, without CTest's timings yet, starts them first
# instead of ending on them.
# Variables: TEST_EXECUTABLE, CTEST_FILE, WORKING_DIRECTORY, TEST_ENVIRONMENT,
# LONG_SUITES.
execute_process(COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${WORKING_DIRECTORY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${CTEST_FILE})
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# An entry whose every case skipped passes no test and lists only skips; a
# failed case beside them lists failures after the skips, so the entry fails.
set(all_skipped "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)*$")

set(script "")
function(add_entry name filter)
  set(cost 0)
  if(filter MATCHES "^(${long_suites})\\.")
    set(cost 2000)
  elseif(name MATCHES "Corpus|Sweep|Bench")
    set(cost 1000)
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==] SKIP_REGULAR_EXPRESSION [==[${all_skipped}]==] COST ${cost})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

# Parameter comments ("  # GetParam() = ...") may hold list separators.
string(REGEX REPLACE " +#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
string(REPLACE "," "|" long_suites "${LONG_SUITES}")
if(NOT long_suites)
  set(long_suites "^$")
endif()
set(suite "")
set(case_entries FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    set(case_entries FALSE)
    if(suite MATCHES "^Shards/" OR suite MATCHES "^(${long_suites})$")
      set(case_entries TRUE)
    else()
      add_entry(${suite} "${suite}.*")
    endif()
  elseif(case_entries AND line MATCHES "^  ([A-Za-z0-9_/]+)")
    add_entry(${suite}.${CMAKE_MATCH_1} "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
file(WRITE ${CTEST_FILE} "${script}")
