# Tests that run the Windows build of the same sources under Wine, on the
# test display, in a Wine prefix made fresh for the run.
#
# DEMOS_WINDOWS64_DIR names a 64-bit Windows build made with DEMOS_TESTS=ON
# (scripts/cross-build-windows.sh makes one); DEMOS_WINDOWS32_DIR a 32-bit
# one, given only where the machine runs 32-bit code (natively, or through
# the emulator scripts/i386-emulation.sh registers) and Wine's 32-bit loader
# is installed. A bitness without its build or its loader has its tests
# registered all the same, as skipped, with the reason.
#
#   WINE_BITS                both bitnesses, 64 and 32: what the tests loop over
#   WINE_ARCHES              the bitnesses that run here: "64", "32", both or none
#   WINE<bits>_SKIP          why a bitness does not run here (empty where it does),
#                            the SKIP of its tests' registrations
#   WINE<bits>_LOADER        the loader for a bitness
#   DEMOS_WINDOWS<bits>_DIR  the build for a bitness
#   WINE_ENVIRONMENT         what a test that starts Wine itself must set
#   WINE_LOCALE_ENVIRONMENT  what makes Wine's ANSI code page Windows-1251
#                            (a Russian locale compiled into the prefix)
#   add_wine_test(<what> <exe> [args...])
#       runs <exe> (a path inside the Windows build) under Wine, in each
#       bitness, as the test <area>.<what> with {bits} in <what> standing for
#       the bitness; passes when it exits with 0
#   WINE_LAUNCHER            run_under_wine.sh, which starts every Windows
#                            program the tests run
#   demos_wine_arguments(<out>)
#       both, as the arguments the tests that start Wine themselves take
#       (tests/support/wine/wine_session.h, tests/callstream/targets/wine.py):
#       --wine-env=NAME=value and --wine-locale=NAME=value, repeated
#   WINE_TEST_OPTIONS
#       what every test that runs Wine gives its registration besides its
#       display: the environment, the prefix (a fixture) and its lock
set(DEMOS_WINDOWS64_DIR "" CACHE PATH "64-bit Windows build (with DEMOS_TESTS=ON) to run under Wine")
set(DEMOS_WINDOWS32_DIR "" CACHE PATH "32-bit Windows build (with DEMOS_TESTS=ON) to run under Wine")
find_program(WINE64_LOADER NAMES wine64 PATHS /usr/lib/wine)
find_program(WINE32_LOADER NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
# How every test starts a Windows program under Wine.
set(WINE_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh)

set(WINE_BITS 64 32)
set(WINE_ARCHES "")
if(NOT DEMOS_WINDOWS64_DIR)
  set(WINE64_SKIP "no 64-bit Windows build given (DEMOS_WINDOWS64_DIR, which scripts/cross-build-windows.sh makes)")
elseif(NOT WINE64_LOADER)
  set(WINE64_SKIP "no wine64 installed")
else()
  set(WINE64_SKIP "")
  list(APPEND WINE_ARCHES 64)
endif()
if(NOT DEMOS_WINDOWS32_DIR)
  set(WINE32_SKIP "no 32-bit Windows build to run (DEMOS_WINDOWS32_DIR, empty where 32-bit code does not run)")
elseif(NOT WINE32_LOADER)
  set(WINE32_SKIP "no 32-bit Wine loader installed")
elseif(NOT WINE64_LOADER)
  set(WINE32_SKIP "no wine64 installed to make the prefix")
else()
  set(WINE32_SKIP "")
  list(APPEND WINE_ARCHES 32)
endif()
foreach(bits IN LISTS WINE_BITS)
  if(WINE${bits}_SKIP)
    message(STATUS "Wine tests, ${bits}-bit: registered as skipped (${WINE${bits}_SKIP})")
  else()
    message(STATUS "Wine tests, ${bits}-bit: ${DEMOS_WINDOWS${bits}_DIR}")
  endif()
endforeach()

set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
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

set(WINE_TEST_OPTIONS ENVIRONMENT ${WINE_ENVIRONMENT} FIXTURES_REQUIRED wine_prefix LOCKS wine_prefix)

function(add_wine_test what exe)
  foreach(bits IN LISTS WINE_BITS)
    string(REPLACE "{bits}" ${bits} name ${what})
    demos_add_test(${name} TIMEOUT 180 DISPLAY test SKIP "${WINE${bits}_SKIP}"
      COMMAND ${WINE_LAUNCHER} ${WINE${bits}_LOADER} ${DEMOS_WINDOWS${bits}_DIR}/${exe} ${ARGN}
      ${WINE_TEST_OPTIONS})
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

# The prefix is made by the 64-bit loader, which gives it the 32-bit half as
# well where Wine's 32-bit loader is installed.
set(wine_prefix_skip "")
if(NOT WINE_ARCHES)
  set(wine_prefix_skip "no Wine test runs here (${WINE64_SKIP})")
endif()
set(wine_prefix_arguments ${WINE_PREFIX} --locale=${WINE_LOCALE} --locale-dir=${WINE_LOCALE_DIR}
    ${WINE_SETTINGS})
demos_add_shell_test(wine_prefix.create SCRIPT ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh
  ARGS create ${wine_prefix_arguments} TIMEOUT 180 DISPLAY test SKIP "${wine_prefix_skip}"
  ENVIRONMENT WINE=${WINE64_LOADER} LOCKS wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix)
demos_add_shell_test(wine_prefix.remove SCRIPT ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh
  ARGS remove ${wine_prefix_arguments} TIMEOUT 60 DISPLAY none SKIP "${wine_prefix_skip}"
  ENVIRONMENT WINE=${WINE64_LOADER} LOCKS wine_prefix PROPERTIES FIXTURES_CLEANUP wine_prefix)

# The launcher reads each program's own exit code (wine_launcher_test.cpp),
# in each bitness: support.wine.64.<Suite>.<Test>, support.wine.32.…
demos_wine_arguments(wine_arguments)
set(making SOURCES ${CMAKE_CURRENT_LIST_DIR}/wine_launcher_test.cpp LIBRARIES wine_session temp_directory
    OWN_MAIN)
foreach(bits IN LISTS WINE_BITS)
  demos_add_gtest(wine_launcher_test ${making} GROUP wine.${bits} NO_PRETTY_VALUES
    EXTRA_ARGS --wine-loader=${WINE${bits}_LOADER} --windows-dir=${DEMOS_WINDOWS${bits}_DIR}
               ${wine_arguments}
    TIMEOUT 180 DISPLAY test FIXTURES_REQUIRED wine_prefix SKIP "${WINE${bits}_SKIP}")
  # The executable is made once; the next bitness only discovers it.
  set(making "")
endforeach()
