# What `cmake --install` puts where, and the Debian package cpack makes of
# it (scripts/release.sh). The version, the release date and the copyright
# are the project's, set once in the top-level CMakeLists.txt (and LICENSE);
# the man pages, the changelog, the copyright file and the AppStream files
# are made from them here.
#
# The programs are games in Debian's sense (Debian Policy 11.11: programs
# for entertainment; the menu's Games/Toys, "amusement that isn't really a
# game"): the package's section is games, the programs go in games/ beside
# bin/ (/usr/games, /usr/local/games, both on Debian's default PATH), their
# man pages in section 6, and the desktop entries say Game;Amusement;.
include(GNUInstallDirs)

set(DEMOS_MAINTAINER "The quorvane and ylvento developers <${DEMOS_BUG_ADDRESS}>")
set(DEMOS_INSTALL_GAMESDIR games)
set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

# The release date as a Debian changelog writes it (RFC 5322, at noon UTC),
# in DEMOS_RELEASE_DATE_RFC5322; its weekday by Sakamoto's method.
function(demos_changelog_date)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" matched ${DEMOS_RELEASE_DATE})
  if(NOT matched)
    message(FATAL_ERROR "DEMOS_RELEASE_DATE is no YYYY-MM-DD date: ${DEMOS_RELEASE_DATE}")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} weekday_name)
  list(GET months ${index} month_name)
  if(day LESS 10)
    set(day 0${day})
  endif()
  set(DEMOS_RELEASE_DATE_RFC5322 "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000"
      PARENT_SCOPE)
endfunction()
demos_changelog_date()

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
  configure_file(${packaging_dir}/appstream/org.quorvane_ylvento.${program}.metainfo.xml
                 ${packaging_out}/org.quorvane_ylvento.${program}.metainfo.xml @ONLY)
  install(FILES ${packaging_dir}/desktop/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_dir}/icons/${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # What software centres show of the program, named after its component id;
  # it names the desktop entry above as the way to start it.
  install(FILES ${packaging_out}/org.quorvane_ylvento.${program}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()
configure_file(${packaging_dir}/debian/changelog.in ${packaging_out}/changelog @ONLY)
configure_file(${packaging_dir}/debian/copyright.in ${packaging_out}/copyright @ONLY)
demos_gzip_file(${packaging_out}/changelog ${packaging_out}/changelog.gz)
list(APPEND compressed ${packaging_out}/changelog.gz)
add_custom_target(packaging_files ALL DEPENDS ${compressed})

install(TARGETS quorvane ylvento RUNTIME DESTINATION ${DEMOS_INSTALL_GAMESDIR})
# The .comment section names only the compilers that built the programs;
# Debian's packages leave it out, as strip alone does not.
if(CMAKE_OBJCOPY)
  foreach(program quorvane ylvento)
    install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DEMOS_INSTALL_GAMESDIR}/${program}\"
      COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${DEMOS_PACKAGE_NAME})
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${DEMOS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DEMOS_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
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
