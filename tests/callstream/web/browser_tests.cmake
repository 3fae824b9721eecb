# The call-stream check of the browser build, included by the Linux test
# build (tests/callstream/CMakeLists.txt). The recording pages are built
# here with emscripten (demos_add_web_build), from the browser build as it
# is, with recording_pages.cmake adding them.
set(callstream_web_dir ${CMAKE_CURRENT_LIST_DIR})

# The browser's recorder on its own, natively: every call to our subset
# recorded as the recorder writes it.
add_executable(call_observer_test
  ${callstream_web_dir}/call_observer_test.cpp
  ${callstream_web_dir}/call_observer.cpp
  ${callstream_web_dir}/../call_record.cpp)
target_include_directories(call_observer_test PRIVATE
  ${callstream_web_dir} ${callstream_web_dir}/..
  ${CMAKE_SOURCE_DIR}/tests/support/sdl_input)
target_link_libraries(call_observer_test PRIVATE gl11_core GTest::gtest_main)
demos_discover_tests(call_observer_test TIMEOUT 30 DISPLAY none)

if(DEMOS_EMCMAKE AND DEMOS_CHROMIUM)
  set(callstream_web_build ${CMAKE_BINARY_DIR}/web-callstream)
  demos_add_web_build(callstream_recording_pages FOLDER web-callstream
    TARGETS ylvento_recording quorvane_recording
    ADDING ${callstream_web_dir}/recording_pages.cmake WHAT "the recording pages"
    OPTIONS -DDEMOS_GL11_CALL_TRACE=ON)

  set(browser_arguments
    --chromium=${DEMOS_CHROMIUM} --recording-pages=${callstream_web_build}/web)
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
