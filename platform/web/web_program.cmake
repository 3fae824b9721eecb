# add_web_page(<target>): turns an executable target into a page: the
# program as <target>.js and <target>.wasm, with index.html, page.js and
# page.css, all in ${CMAKE_BINARY_DIR}/web/<target>/, ready to be served as
# they are. The target links win32_web (and its own entry) itself.
function(add_web_page name)
  set(backend_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  # The imports that wait for the page; the program's stack is put aside
  # across them (Asyncify), so WinMain's loop runs unchanged.
  set(waiting_imports web_wait_for_input web_present_frame web_show_message_box web_load_sound)
  list(JOIN waiting_imports "," waiting_imports_list)
  set(page_dir ${CMAKE_BINARY_DIR}/web/${name})
  set_target_properties(${name} PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${page_dir}
    LINK_DEPENDS ${backend_dir}/web_layer.js)
  target_link_options(${name} PRIVATE
    "SHELL:--js-library ${backend_dir}/web_layer.js"
    -sENVIRONMENT=web
    -sASYNCIFY
    "-sASYNCIFY_IMPORTS=[${waiting_imports_list}]"
    # Room for the frames put aside: WinMain, the window procedure inside
    # CreateWindowExA, and the message box it may show.
    -sASYNCIFY_STACK_SIZE=65536)

  set(PROGRAM ${name})
  configure_file(${backend_dir}/page/index.html.in ${page_dir}/index.html @ONLY)
  configure_file(${backend_dir}/page/page.js ${page_dir}/page.js COPYONLY)
  configure_file(${backend_dir}/page/page.css ${page_dir}/page.css COPYONLY)
endfunction()

# add_web_program(<name> <scene target>): a program, the shell plus one
# scene, as a page (add_web_page).
function(add_web_program name scene)
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${scene} shell shell_services win32_web win32_web_entry
                        gl11)
  add_web_page(${name})
endfunction()
