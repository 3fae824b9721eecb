# The recording pages, in the browser build only (added there by
# demos_add_web_build, tests/support/web_build.cmake):
# each program linked as its shipped page links it, plus the call recorder,
# as <program>_recording, a page of its own beside the shipped ones
# (web/<program>_recording/).
set(recording_dir ${CMAKE_CURRENT_LIST_DIR})
foreach(program ylvento quorvane)
  get_target_property(program_libraries ${program} LINK_LIBRARIES)
  set(name ${program}_recording)
  add_executable(${name}
    ${recording_dir}/call_observer.cpp
    ${recording_dir}/recording_page.cpp
    ${recording_dir}/../call_record.cpp)
  target_include_directories(${name} PRIVATE ${recording_dir}/..
    ${CMAKE_SOURCE_DIR}/tests/support/sdl_input)
  target_link_libraries(${name} PRIVATE ${program_libraries})
  add_web_page(${name})
  target_link_options(${name} PRIVATE "SHELL:--pre-js ${recording_dir}/recording_page.js")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${recording_dir}/recording_page.js)
endforeach()
