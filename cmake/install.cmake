# Installing the game like a program of the distribution: the binary, its data, the desktop
# entry and icons, the AppStream metainfo, the man page and the copyright; and the Debian
# package of the same tree (make package).
include(GNUInstallDirs)

set(KENO_APP_ID org.brassmoor.GlimraKeno)
set(KENO_HOMEPAGE "https://example.org/glimra-keno" CACHE STRING
  "Where the game is published; the metainfo's screenshots are under SCREENSHOTS/ there")
set(KENO_DIST ${CMAKE_SOURCE_DIR}/dist)
set(KENO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${KENO_PACKAGE})

# The README's screens, with its captions.
set(KENO_SCREENSHOTS "")
foreach(shot
    "picture_title|Title picture"
    "sound_option|Sound option screen"
    "game_start|The board and the bet prompt"
    "game_marked|A marked ticket"
    "game_revealed|A revealed game"
    "stats_even|Statistics"
    "records_scorecard_records|Scorecard"
    "picture_exit|Exit picture")
  string(REPLACE "|" ";" parts "${shot}")
  list(GET parts 0 file)
  list(GET parts 1 caption)
  set(type "")
  if(file STREQUAL "game_start")
    set(type " type=\"default\"")
  endif()
  string(APPEND KENO_SCREENSHOTS "    <screenshot${type}>\n"
    "      <caption>${caption}</caption>\n"
    "      <image>${KENO_HOMEPAGE}/screenshots/${file}.png</image>\n"
    "    </screenshot>\n")
endforeach()
configure_file(${KENO_DIST}/${KENO_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/dist/${KENO_APP_ID}.metainfo.xml @ONLY)

# Compressed without a time stamp, so the package is the same on every build.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/keno.6.gz
  COMMAND gzip -9n -c ${KENO_DIST}/keno.6 > ${CMAKE_BINARY_DIR}/dist/keno.6.gz
  DEPENDS ${KENO_DIST}/keno.6)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/changelog.gz
  COMMAND gzip -9n -c ${KENO_DIST}/changelog > ${CMAKE_BINARY_DIR}/dist/changelog.gz
  DEPENDS ${KENO_DIST}/changelog)
add_custom_target(dist_files ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/keno.6.gz
  ${CMAKE_BINARY_DIR}/dist/changelog.gz)

# Debian keeps games in /usr/games; make install puts the program in PREFIX/bin. Either way the
# data are ../share/PACKAGE from the program's folder.
install(TARGETS keno RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS keno RUNTIME DESTINATION games COMPONENT package_program EXCLUDE_FROM_ALL)
install(FILES ${DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/${KENO_PACKAGE})
install(FILES ${KENO_DIST}/${KENO_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${KENO_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${KENO_DIST}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${KENO_PACKAGE}.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/dist/keno.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${KENO_DIST}/copyright DESTINATION ${KENO_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz DESTINATION ${KENO_DOC_DIR}
  RENAME changelog.Debian.gz)

# make uninstall: what the last install wrote (install_manifest.txt), under the same DESTDIR.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
    -DPACKAGE=${KENO_PACKAGE} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KENO_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Glimra Keno developers <glimra-keno@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "re-creation of a 1990s DOS keno game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Brassmoor's New Glimra Keno: bet one to five coins, mark up to ten
numbers on an 80-number board, watch twenty numbers drawn with PC-speaker sound
and get paid by the pay table. The best runs are kept on a scorecard. The game
runs in an SDL window with real audio, or headless on a virtual clock for
scripted runs.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KENO_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENTS_ALL Unspecified package_program)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
