# CTest for every build that has tests: each test case is an entry of its
# own, labelled by what it is, with a time limit.
#   labels: host, windows, sanitize (the suite of that build), memcheck,
#           fuzz, exports, example
if(NOT (KOR_BUILD_TESTS OR KOR_FUZZ))
  return()
endif()
enable_testing()
include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
  set(KOR_SUITE_LABEL windows)
elseif(KOR_SANITIZE)
  set(KOR_SUITE_LABEL sanitize)
else()
  set(KOR_SUITE_LABEL host)
endif()

# The host suite runs once more under valgrind's memcheck, in the same build.
if(KOR_SUITE_LABEL STREQUAL "host" AND KOR_BUILD_TESTS)
  find_program(KOR_VALGRIND valgrind)
  if(NOT KOR_VALGRIND)
    message(STATUS "valgrind not found (Debian package valgrind): no memcheck entries")
  endif()
endif()

# kor_add_gtest(NAME TARGET [MEMCHECK]): an entry NAME.Suite.Case for each
# case of the GoogleTest program TARGET. The cases are listed when CTest
# starts, through the build's emulator (Wine for the Windows build), so that
# building needs no Wine. With MEMCHECK, one entry more, memcheck.NAME, runs
# the whole program under valgrind: once, as valgrind's start-up would cost
# more than most cases take.
function(kor_add_gtest name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "MEMCHECK" "" "")
  gtest_discover_tests(${target} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST
    # The first listing under Wine waits for the Wine prefix to be made.
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${KOR_SUITE_LABEL} TIMEOUT 60)
  if(arg_MEMCHECK AND KOR_VALGRIND)
    add_test(NAME memcheck.${name}
      # Fair scheduling: the thread tests wait in spin loops, which the default
      # scheduling can leave spinning for seconds.
      COMMAND ${KOR_VALGRIND} -q --fair-sched=yes --error-exitcode=1 --leak-check=full
              --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible
              $<TARGET_FILE:${target}> --gtest_brief=1)
    set_tests_properties(memcheck.${name} PROPERTIES LABELS memcheck TIMEOUT 300)
  endif()
endfunction()

# kor_add_cp932_test(NAME TARGET FILTER [RUN_SERIAL]): on Windows, the cases
# of TARGET that FILTER names once more in a Japanese locale, where Wine's
# ANSI code page is the double-byte 932 (scripts/setup.sh makes the locale;
# the program stops when the code page is another). A filter that names no
# case fails the entry rather than passing it.
function(kor_add_cp932_test name target filter)
  cmake_parse_arguments(PARSE_ARGV 3 arg "RUN_SERIAL" "" "")
  if(NOT WIN32)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${target} --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES
    LABELS ${KOR_SUITE_LABEL} TIMEOUT 120
    FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests"
    ENVIRONMENT "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;KORTEST_ANSI_CODE_PAGE=932")
  if(arg_RUN_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
