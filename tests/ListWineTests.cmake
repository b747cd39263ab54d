# cmake -D PROGRAM=<exe> -D SETTINGS=<file> -P ListWineTests.cmake
#
# SETTINGS sets NAME (the entries' name prefix), WINE_RUN (tools/wine-run), TIMEOUT (seconds),
# ENVIRONMENT (the entries' environment, a list of NAME=value), GROUPING (suite or case) and OUT
# (the file to write).
#
# Asks a GoogleTest program under Wine which cases it holds (--gtest_list_tests) and writes to OUT
# one ctest entry per test suite (GROUPING suite: its cases in their order, as the whole program
# ran them; a value-parameterised suite once per parameter) or per case (GROUPING case), each run
# in a Wine prefix of its own. The list comes from
# the program itself, so every case it holds is in an entry: parameterised and typed instances
# included, whatever the sources' macros look like. Runs after every link of the program, so the
# entries never lag behind it.
cmake_minimum_required(VERSION 3.20)

if(NOT EXISTS "${SETTINGS}")
  message(FATAL_ERROR "ListWineTests.cmake: no settings file '${SETTINGS}'")
endif()
include("${SETTINGS}")
foreach(variable PROGRAM NAME WINE_RUN TIMEOUT GROUPING OUT)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "ListWineTests.cmake: ${variable} is not set")
  endif()
endforeach()

# A failed listing leaves no entries behind, not the entries of the program's last build.
file(REMOVE "${OUT}")

# The listing run needs the same prefix settings as the entries.
foreach(setting IN LISTS ENVIRONMENT)
  if(setting MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()

execute_process(
  COMMAND "${WINE_RUN}" --timeout 300 -- "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result STREQUAL "0")
  message(FATAL_ERROR "Listing the cases of ${PROGRAM} under Wine failed (${result}):\n${listing}\n${errors}")
endif()

# The program writes through the Windows C runtime: lines end in CR LF.
string(REPLACE "\r" "" listing "${listing}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

if(NOT GROUPING MATCHES "^(suite|case)$")
  message(FATAL_ERROR "ListWineTests.cmake: GROUPING is '${GROUPING}', not suite or case")
endif()

# add_entry(<name> <gtest filter>): one ctest entry, run in a prefix of its own, with the further
# properties in extra_properties.
macro(add_entry test filter)
  string(APPEND script
    "add_test([==[${test}]==] [==[${WINE_RUN}]==] --timeout ${TIMEOUT} -- [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${test}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
    " ENVIRONMENT [==[${ENVIRONMENT}]==]"
    # A filter that no longer names a case runs nothing and would pass.
    " FAIL_REGULAR_EXPRESSION [==[Running 0 tests from]==]${extra_properties})\n")
endmacro()

# GoogleTest names are identifiers, slashes and digits.
set(script "")
set(suite "")
set(groups "")
set(count 0)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  elseif(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    # A suite: "Suite.", "Prefix/Suite." or "Suite/0.  # TypeParam = int".
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)( +#.*)?$")
    # A case of that suite: "Case" or "Case/0  # GetParam() = ...".
    if(suite STREQUAL "")
      message(FATAL_ERROR "${PROGRAM} listed a case before any suite: '${line}'")
    endif()
    set(case "${CMAKE_MATCH_1}")
    set(full "${suite}.${case}")
    if(GROUPING STREQUAL "case")
      set(extra_properties [===[ SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \] 1 test]==]]===])
      add_entry("${NAME}.${full}" "${full}")
      if(full MATCHES "(^|[./])DISABLED_")
        string(APPEND script "set_tests_properties([==[${NAME}.${full}]==] PROPERTIES DISABLED TRUE)\n")
      endif()
    elseif(NOT full MATCHES "(^|[./])DISABLED_")
      # The whole suite, or of a value-parameterised suite each parameter's cases ("Case/2003"
      # runs with "Other/2003"); disabled cases stay out, as a whole run of the program leaves them.
      if(case MATCHES "^[^/]+/([^/]+)$")
        set(group "${suite}/${CMAKE_MATCH_1}")
        set(filter "${suite}.*/${CMAKE_MATCH_1}")
      else()
        set(group "${suite}")
        set(filter "${suite}.*")
      endif()
      if(NOT group IN_LIST groups)
        list(APPEND groups "${group}")
        set(extra_properties "")
        add_entry("${NAME}.${group}" "${filter}")
      endif()
    endif()
    math(EXPR count "${count} + 1")
  elseif(NOT line MATCHES "^Running main\\(\\) from ")
    # Anything else means the listing is not what this script reads: better no entries than
    # entries that silently miss cases.
    message(FATAL_ERROR "${PROGRAM} listed a line this script cannot read: '${line}'")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} lists no test cases:\n${listing}\n${errors}")
endif()
file(WRITE "${OUT}" "${script}")
