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
    -sASYNCIFY_STACK_SIZE=65536
    # The code is a factory, create_<target>, that page.js calls for each
    # start of the program: a fresh instance every time.
    -sMODULARIZE=1
    -sEXPORT_NAME=create_${name})

  set(PROGRAM ${name})
  get_target_property(APP_HEAD ${name} DEMOS_WEB_APP_HEAD)
  get_target_property(WORKER ${name} DEMOS_WEB_WORKER)
  if(NOT APP_HEAD)
    set(APP_HEAD "")
  endif()
  if(NOT WORKER)
    set(WORKER "")
  endif()
  configure_file(${backend_dir}/page/index.html.in ${page_dir}/index.html @ONLY)
  configure_file(${backend_dir}/page/page.js ${page_dir}/page.js COPYONLY)
  configure_file(${backend_dir}/page/page.css ${page_dir}/page.css COPYONLY)
endfunction()

# add_web_app(<target> <description>): what makes a program's page an
# installable app: a Content-Security-Policy that allows no inline script
# and no eval (its code linked so that it needs none), its manifest, its icons (made from
# packaging/icons/<target>.svg: 192 and 512 pixels as they are, the same as
# "maskable" ones that keep the picture inside the round safe zone on
# black, the 192 one also the home-screen icon of iOS, and the SVG itself
# as the favicon), and the links to them in
# index.html. The service worker is written on the finished page folder
# (page/write_service_worker.py, run by scripts/build-web.sh), since it
# names every file of it and their hash. Called before add_web_page.
function(add_web_app name description)
  set(backend_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(page_dir ${CMAKE_BINARY_DIR}/web/${name})
  set(svg ${CMAKE_SOURCE_DIR}/packaging/icons/${name}.svg)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)

  # The maskable picture: the icon at 80 % of its size, centred on a black
  # square with no rounded corners, so that whatever shape a launcher cuts
  # shows black round the points.
  file(READ ${svg} icon)
  if(NOT icon MATCHES "viewBox=\"0 0 64 64\"")
    message(FATAL_ERROR "${svg}: the maskable icon is made for a 64 x 64 viewBox")
  endif()
  string(REGEX REPLACE "^[ \t\r\n]*<svg[^>]*>" "" inner "${icon}")
  string(REGEX REPLACE "</svg>[ \t\r\n]*$" "" inner "${inner}")
  set(maskable_svg ${CMAKE_CURRENT_BINARY_DIR}/${name}-maskable.svg)
  file(WRITE ${maskable_svg}
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
    "<rect width=\"64\" height=\"64\" fill=\"#000\"/>\n"
    "<g transform=\"translate(6.4 6.4) scale(0.8)\">${inner}</g>\n</svg>\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})

  set(icons "")
  foreach(icon_spec "icon-192:192:${svg}" "icon-512:512:${svg}"
                    "icon-maskable-192:192:${maskable_svg}" "icon-maskable-512:512:${maskable_svg}")
    string(REPLACE ":" ";" icon_spec "${icon_spec}")
    list(GET icon_spec 0 icon_name)
    list(GET icon_spec 1 icon_size)
    list(GET icon_spec 2 icon_source)
    add_custom_command(OUTPUT ${page_dir}/${icon_name}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
      COMMAND ${RSVG_CONVERT} --width=${icon_size} --height=${icon_size} --format=png
              --output=${page_dir}/${icon_name}.png ${icon_source}
      DEPENDS ${icon_source}
      VERBATIM)
    list(APPEND icons ${page_dir}/${icon_name}.png)
  endforeach()
  add_custom_target(${name}_app_icons DEPENDS ${icons})
  add_dependencies(${name} ${name}_app_icons)
  configure_file(${svg} ${page_dir}/icon.svg COPYONLY)

  # The app's Content-Security-Policy allows no eval or new Function.
  target_link_options(${name} PRIVATE -sDYNAMIC_EXECUTION=0)

  set(PROGRAM ${name})
  set(DESCRIPTION "${description}")
  configure_file(${backend_dir}/page/manifest.webmanifest.in ${page_dir}/manifest.webmanifest @ONLY)
  string(CONFIGURE [=[<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; connect-src 'self'; img-src 'self'; manifest-src 'self'; style-src 'self'; base-uri 'self'">
<meta name="description" content="@DESCRIPTION@">
<meta name="theme-color" content="#000000">
<link rel="manifest" href="manifest.webmanifest">
<link rel="icon" href="icon.svg" type="image/svg+xml">
<link rel="icon" href="icon-192.png" type="image/png" sizes="192x192">
<link rel="apple-touch-icon" href="icon-maskable-192.png">
]=] head @ONLY)
  set_target_properties(${name} PROPERTIES
    DEMOS_WEB_WORKER service-worker.js
    DEMOS_WEB_APP_HEAD "${head}")
endfunction()

# add_web_program(<name> <scene target>): a program, the shell plus one
# scene, as a page (add_web_page) that installs as an app (add_web_app),
# described by the summary of its AppStream file.
function(add_web_program name scene)
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${scene} shell shell_services win32_web win32_web_entry
                        gl11)
  set(metainfo ${CMAKE_SOURCE_DIR}/packaging/appstream/org.quorvane_ylvento.${name}.metainfo.xml)
  file(STRINGS ${metainfo} summary REGEX "<summary>")
  string(REGEX REPLACE ".*<summary>(.*)</summary>.*" "\\1" summary "${summary}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo})
  add_web_app(${name} "${summary}")
  add_web_page(${name})
endfunction()
