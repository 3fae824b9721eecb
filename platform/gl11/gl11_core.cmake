# demos_add_gl11_core(<name> [CALL_TRACE])
#
# Our OpenGL 1.1 and GLU subset as a static library: the pages' (the
# browser build), the tests' with its call record (CALL_TRACE), and the
# benchmark's without it are each one call of this.
#
# The sources are listed bottom-up: each file calls only files listed before
# it, so no two files call each other (tests/gl11's one_way_calls checks
# this list against the objects' symbols).
#
# CALL_TRACE adds the call record (call_trace.cpp), through which a
# recorder sees every call: the tests and the recording pages build it, the
# shipped pages do not, so their entry points never ask for it.
function(demos_add_gl11_core name)
  cmake_parse_arguments(PARSE_ARGV 1 core "CALL_TRACE" "" "")
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(trace_sources "")
  if(core_CALL_TRACE)
    set(trace_sources ${dir}/call_trace.cpp) # the call record's observer
  endif()
  add_library(${name} STATIC
    ${trace_sources}
    ${dir}/checks.cpp           # the error flag, the open primitive, the drawing end
    ${dir}/matrices.cpp         # the matrices and GLU, vector arithmetic
    ${dir}/lighting.cpp         # lights, materials, the lit colour of a vertex
    ${dir}/vertex_pipeline.cpp  # colour, point size, glBegin/glVertex/glEnd, glClear
    ${dir}/clipping.cpp         # clipping for a drawing end
    ${dir}/gl_state.cpp         # glGetString, glEnable, the reset of everything
  )
  target_include_directories(${name} PUBLIC ${dir}/include ${dir})
  if(core_CALL_TRACE)
    target_compile_definitions(${name} PUBLIC GL11_CALL_TRACE)
  endif()
endfunction()

# demos_add_gl11_scene(<name> <scene> <core>)
#
# A program's scene (an object library such as flythrough_scene) and the
# shell's services it calls, compiled again against the subset <core>
# instead of the system's OpenGL; the sources are read from the targets, so
# they are listed once, where the scene is.
function(demos_add_gl11_scene name scene core)
  set(sources "")
  set(includes "")
  foreach(target ${scene} shell_services)
    get_target_property(target_sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    foreach(source ${target_sources})
      list(APPEND sources ${target_dir}/${source})
    endforeach()
    list(APPEND includes ${target_dir})
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${includes})
  target_link_libraries(${name} PUBLIC ${core} win32_api)
endfunction()
