# Tests that run the Windows build of the same sources under Wine, on the
# test display, in a Wine prefix made fresh for the run.
#
# DEMOS_WINDOWS64_DIR names a 64-bit Windows build made with DEMOS_TESTS=ON
# (scripts/cross-build-windows.sh makes one); DEMOS_WINDOWS32_DIR a 32-bit
# one, given only where the machine runs 32-bit code (natively, or through
# the emulator scripts/i386-emulation.sh registers) and Wine's 32-bit loader
# is installed. Without either, no Wine test is registered.
#
#   add_wine_test(<name> <exe> [args...])
#       runs <exe> (a path inside the Windows build) under Wine, as the tests
#       wine64.<name> and wine32.<name>; passes when it exits with 0.
#   WINE_ARCHES              the bitnesses registered: "64", "32", both or none
#   WINE<bits>_LOADER        the loader for a bitness
#   DEMOS_WINDOWS<bits>_DIR  the build for a bitness
#   WINE_ENVIRONMENT         what a test that starts Wine itself must set
#   WINE_LOCALE_ENVIRONMENT  what makes Wine's ANSI code page Windows-1251
#                            (a Russian locale compiled into the prefix)
#   WINE_LAUNCHER            run_under_wine.sh, which starts every Windows
#                            program the tests run
#   demos_wine_arguments(<out>)
#       both, as the arguments the tests that start Wine themselves take
#       (tests/support/wine/wine_session.h, tests/callstream/targets/wine.py):
#       --wine-env=NAME=value and --wine-locale=NAME=value, repeated
#   set_wine_test_properties(<test>...)
#       what every test that runs Wine needs: the environment and the
#       prefix (the test display it declares at its registration)
set(DEMOS_WINDOWS64_DIR "" CACHE PATH "64-bit Windows build (with DEMOS_TESTS=ON) to run under Wine")
set(DEMOS_WINDOWS32_DIR "" CACHE PATH "32-bit Windows build (with DEMOS_TESTS=ON) to run under Wine")
find_program(WINE64_LOADER NAMES wine64 PATHS /usr/lib/wine)
find_program(WINE32_LOADER NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
# How every test starts a Windows program under Wine.
set(WINE_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh)

# Defined before the check below, so that a build without Wine tests still
# reads the callers (they register nothing then: WINE_ARCHES is empty).
function(add_wine_test name exe)
  foreach(bits IN LISTS WINE_ARCHES)
    demos_add_test(wine${bits}.${name} TIMEOUT 180 DISPLAY test
      COMMAND ${WINE_LAUNCHER} ${WINE${bits}_LOADER} ${DEMOS_WINDOWS${bits}_DIR}/${exe} ${ARGN})
    set_wine_test_properties(wine${bits}.${name})
  endforeach()
endfunction()

function(demos_wine_arguments out)
  set(arguments "")
  foreach(setting IN LISTS WINE_ENVIRONMENT)
    list(APPEND arguments --wine-env=${setting})
  endforeach()
  foreach(setting IN LISTS WINE_LOCALE_ENVIRONMENT)
    list(APPEND arguments --wine-locale=${setting})
  endforeach()
  set(${out} ${arguments} PARENT_SCOPE)
endfunction()

function(set_wine_test_properties)
  set_tests_properties(${ARGN} PROPERTIES
    ENVIRONMENT "${WINE_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix)
endfunction()

set(WINE_ARCHES "")
if(DEMOS_WINDOWS64_DIR AND WINE64_LOADER)
  list(APPEND WINE_ARCHES 64)
endif()
if(DEMOS_WINDOWS32_DIR AND WINE32_LOADER AND WINE64_LOADER)
  list(APPEND WINE_ARCHES 32)
endif()
if(NOT WINE_ARCHES)
  message(STATUS "Wine tests: off (set DEMOS_WINDOWS64_DIR to a Windows build and install wine64)")
  return()
endif()
message(STATUS "Wine tests: ${WINE_ARCHES}-bit")

set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# Wine's error messages are kept (in each program's output, which a failed
# test prints); its other messages only hide them. No Mono and no Gecko:
# nothing here uses .NET or HTML, and installing them would ask for
# downloads.
set(WINE_SETTINGS
  "WINEDEBUG=-all,err+all"
  "WINEDLLOVERRIDES=mscoree,mshtml=")
set(WINE_ENVIRONMENT "WINEPREFIX=${WINE_PREFIX}" ${WINE_SETTINGS})
# A Russian UTF-8 locale, compiled into the prefix when it is made, so that
# the system need not have it generated.
set(WINE_LOCALE ru_RU.UTF-8)
set(WINE_LOCALE_DIR ${WINE_PREFIX}/locales)
set(WINE_LOCALE_ENVIRONMENT "LOCPATH=${WINE_LOCALE_DIR}" "LC_ALL=${WINE_LOCALE}")

# The prefix is made by the 64-bit loader, which gives it the 32-bit half as
# well where Wine's 32-bit loader is installed.
set(wine_prefix_arguments ${WINE_PREFIX} --locale=${WINE_LOCALE} --locale-dir=${WINE_LOCALE_DIR}
    ${WINE_SETTINGS})
demos_add_test(wine.prefix.create TIMEOUT 180 DISPLAY test
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh create ${wine_prefix_arguments})
demos_add_test(wine.prefix.remove TIMEOUT 60 DISPLAY none
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh remove ${wine_prefix_arguments})
set_tests_properties(wine.prefix.create PROPERTIES
  FIXTURES_SETUP wine_prefix ENVIRONMENT "WINE=${WINE64_LOADER}")
set_tests_properties(wine.prefix.remove PROPERTIES
  FIXTURES_CLEANUP wine_prefix ENVIRONMENT "WINE=${WINE64_LOADER}")

# The launcher reads each program's own exit code (wine_launcher_test.cpp).
add_executable(wine_launcher_test ${CMAKE_CURRENT_LIST_DIR}/wine_launcher_test.cpp)
target_link_libraries(wine_launcher_test PRIVATE wine_session temp_directory)
foreach(bits IN LISTS WINE_ARCHES)
  demos_wine_arguments(wine_arguments)
  demos_discover_tests(wine_launcher_test TEST_PREFIX "wine${bits}." NO_PRETTY_VALUES
    EXTRA_ARGS --wine-loader=${WINE${bits}_LOADER} --windows-dir=${DEMOS_WINDOWS${bits}_DIR}
               ${wine_arguments}
    TIMEOUT 180 DISPLAY test PROPERTIES FIXTURES_REQUIRED wine_prefix)
endforeach()

