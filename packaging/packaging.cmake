# What `cmake --install` puts where, and the Debian package cpack makes of
# it (scripts/release.sh). The version is the project's, set once in the
# top-level CMakeLists.txt; the programs themselves never show it.
include(GNUInstallDirs)

set(DEMOS_PACKAGE_NAME quorvane-ylvento)
set(DEMOS_MAINTAINER "The quorvane and ylvento developers <maintainers@quorvane-ylvento.org>")
set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

# Debian keeps man pages and changelogs compressed with gzip -9n (no name,
# no time stamp, so the same text always gives the same bytes).
function(demos_gzip_file source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${source} ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

set(compressed "")
foreach(program quorvane ylvento)
  configure_file(${packaging_dir}/man/${program}.6 ${packaging_out}/${program}.6 @ONLY)
  demos_gzip_file(${packaging_out}/${program}.6 ${packaging_out}/${program}.6.gz)
  list(APPEND compressed ${packaging_out}/${program}.6.gz)
  install(FILES ${packaging_out}/${program}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${packaging_dir}/desktop/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_dir}/icons/${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # What software centres show of the program, named after its component id;
  # it names the desktop entry above as the way to start it.
  install(FILES ${packaging_dir}/appstream/org.quorvane_ylvento.${program}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()
configure_file(${packaging_dir}/debian/changelog.in ${packaging_out}/changelog @ONLY)
demos_gzip_file(${packaging_out}/changelog ${packaging_out}/changelog.gz)
list(APPEND compressed ${packaging_out}/changelog.gz)
add_custom_target(packaging_files ALL DEPENDS ${compressed})

install(TARGETS quorvane ylvento RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The .comment section names only the compilers that built the programs;
# Debian's packages leave it out, as strip alone does not.
if(CMAKE_OBJCOPY)
  foreach(program quorvane ylvento)
    install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
      COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${DEMOS_PACKAGE_NAME})
install(FILES ${packaging_dir}/debian/copyright ${packaging_out}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${DEMOS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DEMOS_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime dependencies are read off the programs by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross build (cmake/aarch64-linux-gnu.cmake) is packed for the Debian
# architecture it was built for (the file name and the Architecture field),
# and dpkg-shlibdeps, told that architecture by DEB_HOST_ARCH while cpack
# runs, reads the programs with that architecture's objdump
# (aarch64-linux-gnu-objdump); it finds their libraries in the
# architecture's multiarch folders and names the packages holding them
# (libsdl2-2.0-0:arm64 and the rest, as Depends without the suffix).
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE deb_architecture OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
    RESULT_VARIABLE deb_architecture_status)
  if(NOT deb_architecture_status EQUAL 0 OR NOT deb_architecture)
    message(FATAL_ERROR "No Debian architecture for ${CMAKE_LIBRARY_ARCHITECTURE} (dpkg-architecture)")
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_architecture})
  file(WRITE ${packaging_out}/cpack_architecture.cmake "set(ENV{DEB_HOST_ARCH} ${deb_architecture})\n")
  set(CPACK_PROJECT_CONFIG_FILE ${packaging_out}/cpack_architecture.cmake)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"two full-screen OpenGL demos: a drifting swarm and a fly-through
quorvane shows an information box, then a slowly turning swarm of 10,000
coloured points that drift to random destinations. ylvento flies a chase
camera through a fixed cloud of 10,000 coloured points, drawn as points, a
line strip or a triangle strip, and plays its soundtrack when it finds it.
Both switch the display to 800x600 and run until Escape.")
include(CPack)
