# The call-stream check of the browser build, included by the Linux test
# build (tests/callstream/CMakeLists.txt). The recording pages are built
# here with emscripten (demos_add_web_build), from the browser build as it
# is, with recording_pages.cmake adding them.
set(callstream_web_dir ${CMAKE_CURRENT_LIST_DIR})

# The browser's recorder on its own, natively: every call to our subset
# recorded as the recorder writes it.
demos_add_gtest(call_observer_test
  SOURCES ${callstream_web_dir}/call_observer_test.cpp ${callstream_web_dir}/call_observer.cpp
          ${callstream_web_dir}/../call_record.cpp
  INCLUDES ${callstream_web_dir} ${callstream_web_dir}/.. ${CMAKE_SOURCE_DIR}/tests/support/sdl_input
  LIBRARIES gl11_core TIMEOUT 30 DISPLAY none)

set(browser_skip "")
set(callstream_web_build ${CMAKE_BINARY_DIR}/web-callstream)
if(DEMOS_EMCMAKE AND DEMOS_CHROMIUM)
  demos_add_web_build(callstream_recording_pages FOLDER web-callstream
    TARGETS ylvento_recording quorvane_recording
    ADDING ${callstream_web_dir}/recording_pages.cmake WHAT "the recording pages"
    OPTIONS -DDEMOS_GL11_CALL_TRACE=ON)
else()
  set(browser_skip "the recording pages are not built: emcmake or chromium not found")
  message(STATUS "Call-stream check in the browser: registered as skipped (${browser_skip})")
endif()
set(browser_arguments
  --chromium=${DEMOS_CHROMIUM} --recording-pages=${callstream_web_build}/web)
foreach(program ylvento quorvane)
  add_callstream_test(browser ${program} SKIP "${browser_skip}" ARGS ${browser_arguments})
endforeach()
# The check's proof on itself in the browser: the red of point 163 in
# frame 10 (call 345 of a frame of points) one bit off in the page's
# record is found and named.
add_callstream_test(browser ylvento WHAT browser.one_bit_is_named SKIP "${browser_skip}"
  ARGS ${browser_arguments} --frames=10 --flip-red=10:345
       "--expect-difference=frame 10, call 345 glColor3d, argument 1:")
