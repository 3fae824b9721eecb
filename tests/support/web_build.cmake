# The browser builds the Linux tests make for themselves: the project
# configured with emscripten in a build folder of its own (configured once,
# brought up to date on every build), of which only the targets a test runs
# are built.
#
#   demos_add_web_build(<target> FOLDER <folder> TARGETS <built target>...
#                       WHAT <what is built> [ADDING <cmake file>]
#                       [OPTIONS <-D setting>...])
#
# <target>, part of every build, builds the TARGETS in
# ${CMAKE_BINARY_DIR}/<folder>. ADDING names a file that the browser build
# includes once its top level has been read, for targets the project itself
# does not define (a test's own pages); OPTIONS go to its configuration.
# DEMOS_EMCMAKE is emscripten's emcmake, or false where there is none.
#
# The browser build reads this file too, as the top level's project()
# include: there it only schedules that ADDING file.
if(EMSCRIPTEN)
  if(DEMOS_WEB_BUILD_ADDING)
    # A deferred call may not add a subdirectory, so the file is included.
    cmake_language(DEFER CALL include ${DEMOS_WEB_BUILD_ADDING})
  endif()
  return()
endif()

find_program(DEMOS_EMCMAKE emcmake)

function(demos_add_web_build target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;WHAT;ADDING" "TARGETS;OPTIONS")
  if(NOT arg_FOLDER OR NOT arg_TARGETS OR NOT arg_WHAT)
    message(FATAL_ERROR "demos_add_web_build(${target}): FOLDER, TARGETS and WHAT are required")
  endif()
  if(NOT DEMOS_EMCMAKE)
    message(FATAL_ERROR "demos_add_web_build(${target}): emcmake was not found")
  endif()
  set(build_dir ${CMAKE_BINARY_DIR}/${arg_FOLDER})
  set(options ${arg_OPTIONS})
  if(arg_ADDING)
    list(APPEND options -DCMAKE_PROJECT_demos_INCLUDE=${CMAKE_CURRENT_FUNCTION_LIST_FILE}
                        -DDEMOS_WEB_BUILD_ADDING=${arg_ADDING})
  endif()
  add_custom_command(OUTPUT ${build_dir}/CMakeCache.txt
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
      ${DEMOS_EMCMAKE} ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${build_dir}
      -DCMAKE_BUILD_TYPE=Release ${options}
    COMMENT "Configuring the browser build of ${arg_WHAT}"
    VERBATIM)
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
      ${CMAKE_COMMAND} --build ${build_dir} --target ${arg_TARGETS}
    DEPENDS ${build_dir}/CMakeCache.txt
    COMMENT "Building ${arg_WHAT} with emscripten"
    VERBATIM)
endfunction()
