# How every test is registered: one function per kind of test, each giving
# the test its name, its area's label, its timeout, what it does with the
# test display, and, when this build cannot run it, a skip with the reason.
#
# Names. A test is <area>.<what>: the area is the folder under tests/ of the
# file that registers it (tests/support's are support.*), put in front by
# the functions themselves, so `ctest -R '^shell\.'` and `ctest -L shell`
# both run exactly the shell's tests. A GoogleTest binary's tests are
# <area>.[<group>.]<Suite>.<Test>. A <what> that starts with its own area
# is refused: the area is never written by hand.
#
# The display. Every registration says DISPLAY test or DISPLAY none:
#
#   DISPLAY test   it opens windows or an OpenGL context on $DISPLAY, switches
#                  its mode, types keys or reads the screen: it holds the
#                  display alone (the resource lock test_display)
#   DISPLAY none   it needs no display, or starts a server of its own; it
#                  runs without $DISPLAY, so it cannot reach the test
#                  display (one that needs it after all fails, instead of
#                  meeting another test there)
#
# Skips. SKIP "<reason>" with a reason registers the test under its real
# name all the same, to report itself skipped with the reason (GoogleTest's
# "[  SKIPPED ]" mark, which every test's SKIP_REGULAR_EXPRESSION reports as
# skipped) instead of running: a test this build leaves out, for a tool, a
# folder or a machine it does not have, is counted and named, never absent.
# A GoogleTest binary is built and its tests listed still; each skips itself
# (test_skip.cpp, linked into every binary). An empty reason runs the test.
# Skipped tests carry DEMOS_TEST_SKIP=<reason> in their environment, which
# is how the test map's check counts them.
#
# Shared resources other than the display are named by LOCKS (resource
# locks): binfmt_misc (the kernel's registrations of emulators), wine_prefix
# (the Wine tests' prefix), release_roots (the clean Debian roots).
#
#   demos_add_test(<what> TIMEOUT <s> DISPLAY test|none COMMAND <command> [args...]
#                  [ENVIRONMENT <NAME=value>...] [FIXTURES_REQUIRED <fixture>...]
#                  [LOCKS <lock>...] [PROPERTIES <prop> <value>...] [SKIP <reason>])
#       any command (a program of the build, a tool)
#   demos_add_shell_test(<what> SCRIPT <file.sh> [ARGS <args>...] <as demos_add_test>)
#       a shell script of the area's folder, run as it is
#   demos_add_python_test(<what> SCRIPT <file.py> [ARGS <args>...]
#                         [PYTHONPATH <folder>...] <as demos_add_test>)
#       a Python script run by ${Python3_EXECUTABLE} -B (no bytecode left
#       beside the scripts), with tests/support/python (and the PYTHONPATH
#       folders given) on its PYTHONPATH
#   demos_add_browser_test(<what> SCRIPT <file.py> BROWSER chromium|firefox
#                          [ARGS <args>...] <as demos_add_test>)
#       a browser case of tests/web or tests/firefox: a Python test given the
#       browser tests' common arguments and tests/web on its PYTHONPATH;
#       skipped where there are no pages (DEMOS_WEB_DIR), no browser or no sox
#   demos_add_gtest(<target> [SOURCES <source>... [LIBRARIES <library>...]
#                   [INCLUDES <folder>...] [DEFINITIONS <NAME=value>...] [OWN_MAIN]]
#                   [GROUP <group>] TIMEOUT <s> DISPLAY test|none
#                   [EXTRA_ARGS <args>...] [TEST_FILTER <filter>] [NO_PRETTY_VALUES]
#                   [FIXTURES_REQUIRED <fixture>] [PROPERTIES <prop> <value>...]
#                   [SKIP <reason>])
#       a GoogleTest binary: with SOURCES, the executable is made (linked with
#       GoogleTest's main unless OWN_MAIN) and its tests discovered; without,
#       an executable made by an earlier call is discovered once more (under
#       another GROUP, with other EXTRA_ARGS). The discovered tests' properties
#       cannot carry lists: one fixture, no LOCKS.
include_guard(GLOBAL)

get_filename_component(DEMOS_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(DEMOS_SKIPPED_OUTPUT "\\[  SKIPPED \\]")

# The Python package the scripted tests share (tests/support/python/
# demos_testing), importable by name in every Python test.
set(DEMOS_PYTHON_SUPPORT ${CMAKE_CURRENT_LIST_DIR}/python)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The browsers and tools the browser tests drive, found once for every area
# that uses them; empty where there is none.
find_program(DEMOS_CHROMIUM NAMES chromium chromium-browser)
find_program(FIREFOX_PATH NAMES firefox-esr firefox)
find_program(SOX_PATH sox)
set(DEMOS_WEB_DIR "" CACHE PATH
  "Folder of the browser build's pages (quorvane/, ylvento/) to test in headless Chromium and Firefox")

# The area of the file being read (the caller's), into <out>.
function(demos_test_area out)
  file(RELATIVE_PATH relative ${DEMOS_TESTS_DIR} ${CMAKE_CURRENT_LIST_DIR})
  string(REGEX MATCH "^[^/]+" area "${relative}")
  if(area STREQUAL "" OR area STREQUAL "..")
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE}: tests are registered from an area's folder under "
                        "tests/, not from ${CMAKE_CURRENT_LIST_DIR}")
  endif()
  set(${out} ${area} PARENT_SCOPE)
endfunction()

# <area>.<what> into <out>, refusing a <what> that names its area already.
function(demos_test_name what area out)
  if(what MATCHES "^${area}\\.")
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE}: '${what}' starts with its area; "
                        "the registration functions put '${area}.' in front themselves")
  endif()
  set(${out} ${area}.${what} PARENT_SCOPE)
endfunction()

# The properties a registration's DISPLAY asks for, into <out>.
function(demos_display_properties who display out)
  if(display STREQUAL "test")
    set(${out} RESOURCE_LOCK test_display PARENT_SCOPE)
  elseif(display STREQUAL "none")
    set(${out} ENVIRONMENT_MODIFICATION DISPLAY=unset: PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${who}: DISPLAY test or DISPLAY none is required, not '${display}'")
  endif()
endfunction()

set(demos_test_one_value TIMEOUT DISPLAY SKIP)
set(demos_test_many_values COMMAND ENVIRONMENT FIXTURES_REQUIRED LOCKS PROPERTIES)

function(demos_add_test what)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "${demos_test_one_value}" "${demos_test_many_values}")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "demos_add_test(${what}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TIMEOUT OR NOT arg_COMMAND)
    message(FATAL_ERROR "demos_add_test(${what}): TIMEOUT and COMMAND are required")
  endif()
  demos_test_area(area)
  demos_test_name(${what} ${area} name)
  demos_display_properties("demos_add_test(${name})" "${arg_DISPLAY}" display)
  if(NOT "${arg_SKIP}" STREQUAL "")
    # It neither runs nor needs what it would have used: no display, no
    # fixture, no lock.
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "[  SKIPPED ] ${name}: ${arg_SKIP}")
    set_tests_properties(${name} PROPERTIES
      TIMEOUT ${arg_TIMEOUT} SKIP_REGULAR_EXPRESSION "${DEMOS_SKIPPED_OUTPUT}" LABELS ${area}
      ENVIRONMENT "DEMOS_TEST_SKIP=${arg_SKIP}" ENVIRONMENT_MODIFICATION DISPLAY=unset:)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set(locks ${arg_LOCKS})
  if(display MATCHES "^RESOURCE_LOCK;(.*)")
    list(APPEND locks ${CMAKE_MATCH_1})
    set(display "")
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${arg_TIMEOUT} SKIP_REGULAR_EXPRESSION "${DEMOS_SKIPPED_OUTPUT}" LABELS ${area} ${display})
  foreach(property ENVIRONMENT FIXTURES_REQUIRED)
    if(arg_${property})
      set_tests_properties(${name} PROPERTIES ${property} "${arg_${property}}")
    endif()
  endforeach()
  if(locks)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
  if(arg_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()

# A script's path: as given when absolute, else in the caller's folder; it
# must exist.
function(demos_test_script script out)
  if(NOT IS_ABSOLUTE ${script})
    set(script ${CMAKE_CURRENT_LIST_DIR}/${script})
  endif()
  if(NOT EXISTS ${script})
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE}: no test script ${script}")
  endif()
  set(${out} ${script} PARENT_SCOPE)
endfunction()

function(demos_add_shell_test what)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPT" "ARGS")
  demos_test_script(${arg_SCRIPT} script)
  demos_add_test(${what} COMMAND ${script} ${arg_ARGS} ${arg_UNPARSED_ARGUMENTS})
endfunction()

function(demos_add_python_test what)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPT;DISPLAY;TIMEOUT;SKIP" "ARGS;PYTHONPATH;ENVIRONMENT")
  demos_test_script(${arg_SCRIPT} script)
  string(JOIN ":" pythonpath ${DEMOS_PYTHON_SUPPORT} ${arg_PYTHONPATH})
  demos_add_test(${what} TIMEOUT "${arg_TIMEOUT}" DISPLAY "${arg_DISPLAY}" SKIP "${arg_SKIP}"
    COMMAND ${Python3_EXECUTABLE} -B ${script} ${arg_ARGS}
    ENVIRONMENT PYTHONPATH=${pythonpath} ${arg_ENVIRONMENT} ${arg_UNPARSED_ARGUMENTS})
endfunction()

# Why this build cannot run a browser case in <browser>, into <out>; empty
# when it can.
function(demos_browser_skip browser out)
  set(reason "")
  if(NOT DEMOS_WEB_DIR)
    set(reason "no pages to test: DEMOS_WEB_DIR is not set (scripts/build-web.sh fills build/web)")
  elseif(browser STREQUAL "chromium" AND NOT DEMOS_CHROMIUM)
    set(reason "no chromium found")
  elseif(browser STREQUAL "firefox" AND NOT FIREFOX_PATH)
    set(reason "no firefox-esr found")
  elseif(NOT SOX_PATH)
    set(reason "no sox found (the soundtrack cases' sounds)")
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

# The browser cases compare the pages with the native programs, drawn by
# Mesa and read back by tests/support's frame_capture.
function(demos_add_browser_test what)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPT;BROWSER;SKIP" "ARGS")
  if(NOT arg_BROWSER MATCHES "^(chromium|firefox)$")
    message(FATAL_ERROR "demos_add_browser_test(${what}): BROWSER chromium or BROWSER firefox is required")
  endif()
  if(NOT TARGET browser_test_programs)
    add_custom_target(browser_test_programs ALL DEPENDS quorvane ylvento frame_capture dismiss_notice)
  endif()
  demos_browser_skip(${arg_BROWSER} skip)
  if("${skip}" STREQUAL "")
    set(skip "${arg_SKIP}")
  endif()
  if(arg_BROWSER STREQUAL "chromium")
    set(browser --chromium=${DEMOS_CHROMIUM})
  else()
    set(browser --firefox=${FIREFOX_PATH})
  endif()
  demos_add_python_test(${what} SCRIPT ${arg_SCRIPT} SKIP "${skip}"
    PYTHONPATH ${DEMOS_TESTS_DIR}/web
    ARGS
      --web-dir=${DEMOS_WEB_DIR}
      --source-dir=${PROJECT_SOURCE_DIR}
      ${browser}
      --sox=${SOX_PATH}
      --quorvane=$<TARGET_FILE:quorvane>
      --ylvento=$<TARGET_FILE:ylvento>
      --capture-preload=$<TARGET_FILE:frame_capture>
      --dismiss-notice=$<TARGET_FILE:dismiss_notice>
      ${arg_ARGS}
    ${arg_UNPARSED_ARGUMENTS})
endfunction()

# Every GoogleTest binary's global environment that skips its tests when
# DEMOS_TEST_SKIP carries a reason.
add_library(demos_test_skip OBJECT ${CMAKE_CURRENT_LIST_DIR}/test_skip.cpp)
target_link_libraries(demos_test_skip PRIVATE GTest::gtest)

function(demos_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_MAIN;NO_PRETTY_VALUES"
    "GROUP;TIMEOUT;DISPLAY;TEST_FILTER;FIXTURES_REQUIRED;SKIP"
    "SOURCES;LIBRARIES;INCLUDES;DEFINITIONS;EXTRA_ARGS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "demos_add_gtest(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TIMEOUT)
    message(FATAL_ERROR "demos_add_gtest(${target}): TIMEOUT is required")
  endif()
  if(arg_SOURCES)
    set(main GTest::gtest_main)
    if(arg_OWN_MAIN)
      set(main GTest::gtest)
    endif()
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} ${main} demos_test_skip)
    if(arg_INCLUDES)
      target_include_directories(${target} PRIVATE ${arg_INCLUDES})
    endif()
    if(arg_DEFINITIONS)
      target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
    endif()
  elseif(NOT TARGET ${target} OR arg_LIBRARIES OR arg_INCLUDES OR arg_DEFINITIONS OR arg_OWN_MAIN)
    message(FATAL_ERROR "demos_add_gtest(${target}): SOURCES make the executable; without them "
                        "it must have been made by an earlier call, and is only discovered again")
  endif()
  demos_test_area(area)
  set(prefix ${area}.)
  if(arg_GROUP)
    set(prefix ${area}.${arg_GROUP}.)
  endif()
  demos_display_properties("demos_add_gtest(${target})" "${arg_DISPLAY}" display)
  set(options "")
  if(arg_NO_PRETTY_VALUES)
    list(APPEND options NO_PRETTY_VALUES)
  endif()
  if(arg_TEST_FILTER)
    list(APPEND options TEST_FILTER ${arg_TEST_FILTER})
  endif()
  if(NOT "${arg_SKIP}" STREQUAL "")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 TEST_PREFIX ${prefix} ${options}
      PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS ${area}
        ENVIRONMENT "DEMOS_TEST_SKIP=${arg_SKIP}" ENVIRONMENT_MODIFICATION DISPLAY=unset:)
    return()
  endif()
  if(arg_FIXTURES_REQUIRED)
    list(APPEND display FIXTURES_REQUIRED ${arg_FIXTURES_REQUIRED})
  endif()
  if(arg_EXTRA_ARGS)
    list(APPEND options EXTRA_ARGS ${arg_EXTRA_ARGS})
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 TEST_PREFIX ${prefix} ${options}
    PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS ${area} ${display} ${arg_PROPERTIES})
endfunction()
