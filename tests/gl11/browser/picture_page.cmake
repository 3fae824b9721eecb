# The picture page, in the browser build only (added there by
# demos_add_web_build, tests/support/web_build.cmake): page_main.cpp and
# ylvento's scene on our subset drawing through WebGL, one page.js holding
# the program, beside page.html in gl11_picture/.
set(picture_dir ${CMAKE_CURRENT_LIST_DIR})
set(picture_page_dir ${CMAKE_BINARY_DIR}/gl11_picture)
add_executable(gl11_picture_page
  ${picture_dir}/page_main.cpp
  ${picture_dir}/long_strips.cpp
  ${CMAKE_SOURCE_DIR}/flythrough/chase_camera.cpp
  ${CMAKE_SOURCE_DIR}/flythrough/point_cloud.cpp
  ${CMAKE_SOURCE_DIR}/shell/lighting.cpp
  ${CMAKE_SOURCE_DIR}/shell/random.cpp)
target_include_directories(gl11_picture_page PRIVATE
  ${CMAKE_SOURCE_DIR}/shell ${CMAKE_SOURCE_DIR}/flythrough ${CMAKE_SOURCE_DIR}/platform ${picture_dir})
include(${CMAKE_SOURCE_DIR}/tests/support/program_facts.cmake)
target_link_libraries(gl11_picture_page PRIVATE gl11 program_facts)
target_link_options(gl11_picture_page PRIVATE -sSINGLE_FILE=1)
set_target_properties(gl11_picture_page PROPERTIES
  OUTPUT_NAME page SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${picture_page_dir})
configure_file(${picture_dir}/page.html ${picture_page_dir}/page.html COPYONLY)
