# The call-stream check of the browser build, included by the Linux test
# build (tests/callstream/CMakeLists.txt). The recording pages are built
# here with emscripten, in a build folder of their own (configured once,
# brought up to date on every build), from the browser build as it is,
# with browser_build_hook.cmake adding them.
set(callstream_web_dir ${CMAKE_CURRENT_LIST_DIR})

# The browser's recorder on its own, natively: every call to our subset
# recorded as the recorder writes it.
add_executable(call_observer_test
  ${callstream_web_dir}/call_observer_test.cpp
  ${callstream_web_dir}/call_observer.cpp
  ${callstream_web_dir}/../call_record.cpp)
target_include_directories(call_observer_test PRIVATE
  ${callstream_web_dir} ${callstream_web_dir}/..)
target_link_libraries(call_observer_test PRIVATE gl11_core GTest::gtest_main)
demos_discover_tests(call_observer_test TIMEOUT 30 DISPLAY none)

find_program(CALLSTREAM_EMCMAKE emcmake)
find_program(CALLSTREAM_CHROMIUM NAMES chromium chromium-browser)
if(CALLSTREAM_EMCMAKE AND CALLSTREAM_CHROMIUM)
  set(callstream_web_build ${CMAKE_BINARY_DIR}/web-callstream)
  add_custom_command(OUTPUT ${callstream_web_build}/CMakeCache.txt
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
      ${CALLSTREAM_EMCMAKE} ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${callstream_web_build}
      -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_PROJECT_demos_INCLUDE=${callstream_web_dir}/browser_build_hook.cmake
    COMMENT "Configuring the browser build of the recording pages"
    VERBATIM)
  add_custom_target(callstream_recording_pages ALL
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
      ${CMAKE_COMMAND} --build ${callstream_web_build} --target ylvento_recording quorvane_recording
    DEPENDS ${callstream_web_build}/CMakeCache.txt
    COMMENT "Building the recording pages with emscripten"
    VERBATIM)

  set(browser_arguments
    --chromium=${CALLSTREAM_CHROMIUM} --recording-pages=${callstream_web_build}/web)
  foreach(program ylvento quorvane)
    add_callstream_test(browser ${program} ${browser_arguments})
  endforeach()
  # The check's proof on itself in the browser: the red of point 163 in
  # frame 10 (call 345 of a frame of points) one bit off in the page's
  # record is found and named.
  demos_add_test(callstream.browser.one_bit_is_named TIMEOUT 600 DISPLAY test
    COMMAND ${CALLSTREAM} --target browser --program ylvento --frames=10
            --reference ${CALLSTREAM_REFERENCE_DIR}/reference-ylvento.txt
            ${CALLSTREAM_ARGUMENTS} ${browser_arguments}
            --flip-red=10:345 "--expect-difference=frame 10, call 345 glColor3d, argument 1:")
  set_tests_properties(callstream.browser.one_bit_is_named PROPERTIES
    FIXTURES_REQUIRED callstream_ylvento)
else()
  message(STATUS "Call-stream check in the browser: off (emcmake or chromium not found)")
endif()
