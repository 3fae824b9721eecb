# The preloads: shared libraries put into the programs as they are built,
# sanitized or not, through LD_PRELOAD. They and what they link are built
# without the sanitizers: the sanitizers' runtime must come first in a
# sanitized process, not in a preload. What they share is in sdl_input/.
#
#   demos_add_preload(<target> <sources>... [OUTPUT_NAME <name>] [LINK <libraries>...])
#       lib<name>.so (<target> by default), with SDL's headers
#   demos_build_for_preloads(<target>)
#       a static library linked into preloads: no sanitizers, position-independent
include_guard(GLOBAL)

function(demos_build_for_preloads target)
  set_target_properties(${target} PROPERTIES
    COMPILE_OPTIONS "-Wall;-Wextra;-Werror"
    LINK_OPTIONS ""
    POSITION_INDEPENDENT_CODE ON)
endfunction()

function(demos_add_preload target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_NAME" "LINK")
  if(NOT arg_OUTPUT_NAME)
    set(arg_OUTPUT_NAME ${target})
  endif()
  add_library(${target} SHARED ${arg_UNPARSED_ARGUMENTS})
  demos_build_for_preloads(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sdl_input
    $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(${target} PRIVATE ${arg_LINK} ${CMAKE_DL_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "lib" OUTPUT_NAME ${arg_OUTPUT_NAME})
endfunction()
