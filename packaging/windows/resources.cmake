# demos_windows_resources(<program>): the Windows program's resources, made
# at build time from the project's facts (the top-level CMakeLists.txt,
# LICENSE) and the program's icon and desktop entry:
#   - its icon, packaging/icons/<program>.svg drawn by rsvg-convert at
#     16 to 256 pixels and packed by icotool (the pictures of 64 pixels and
#     more kept as PNG, which Windows reads since Vista and which takes a
#     tenth of a bitmap's room; the small ones as bitmaps, as every part of
#     Windows reads them);
#   - its manifest (program.manifest.in): DPI awareness, Windows 7 to 11;
#   - its version information (program.rc.in): the version, the product,
#     what the program is (the desktop entry's GenericName), the authors
#     and the copyright as LICENSE names them, the file's name.
# Neither tool writes a time or a path into what it makes, so the same
# sources give the same resources.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(DEMOS_ICON_SIZES 16 24 32 48 64 128 256)

function(demos_windows_icon program out)
  set(svg ${CMAKE_SOURCE_DIR}/packaging/icons/${program}.svg)
  set(folder ${CMAKE_BINARY_DIR}/resources/${program}-icon)
  set(pngs "")
  set(icotool_pictures "")
  foreach(size IN LISTS DEMOS_ICON_SIZES)
    set(png ${folder}/${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --keep-aspect-ratio
              --output=${png} ${svg}
      DEPENDS ${svg} VERBATIM)
    list(APPEND pngs ${png})
    if(size GREATER_EQUAL 64)
      list(APPEND icotool_pictures --raw=${png})
    else()
      list(APPEND icotool_pictures ${png})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${ICOTOOL} --create --output=${out} ${icotool_pictures}
    DEPENDS ${pngs} VERBATIM)
endfunction()

function(demos_windows_resources program)
  set(out ${CMAKE_BINARY_DIR}/resources)
  set(desktop ${CMAKE_SOURCE_DIR}/packaging/desktop/${program}.desktop)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${desktop}
               ${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in
               ${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest.in)
  file(STRINGS ${desktop} generic_name REGEX "^GenericName=" LIMIT_COUNT 1)
  string(REGEX REPLACE "^GenericName=" "" generic_name "${generic_name}")
  if(NOT generic_name)
    message(FATAL_ERROR "${desktop} has no GenericName")
  endif()
  set(PROGRAM ${program})
  set(PROGRAM_DESCRIPTION "${program}: ${generic_name}")
  set(PROGRAM_COPYRIGHT "${DEMOS_COPYRIGHT}. MIT licence.")
  set(PROGRAM_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(PROGRAM_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(PROGRAM_ICON ${out}/${program}.ico)
  set(PROGRAM_MANIFEST ${out}/${program}.manifest)
  demos_windows_icon(${program} ${PROGRAM_ICON})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest.in ${PROGRAM_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${out}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${out}/${program}.rc)
  # windres reads the icon and the manifest the script names.
  set_source_files_properties(${out}/${program}.rc PROPERTIES
    OBJECT_DEPENDS "${PROGRAM_ICON};${PROGRAM_MANIFEST}")
endfunction()
