# Put into the browser build's configuration by the call-stream tests
# (-DCMAKE_PROJECT_demos_INCLUDE=<this file>), which runs it at the top
# level's project(): the top level is left as it is, and once it has
# defined the programs, recording_pages.cmake adds their recording pages.
# A deferred call may not add a subdirectory, so that file is included;
# its arguments are read when it runs, hence the path in a variable.
set(CALLSTREAM_RECORDING_PAGES ${CMAKE_CURRENT_LIST_DIR}/recording_pages.cmake)
cmake_language(DEFER CALL include ${CALLSTREAM_RECORDING_PAGES})
