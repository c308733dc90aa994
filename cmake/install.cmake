# Installing Quorin like any Linux program (cmake --install), and its Debian package (cpack -G DEB).
#   bin/quorin, bin/quorin-arc, bin/quorin-pack      the engine and the author tools
#   include/quorin/plugin.h                          the plug-in interface (installed by include/CMakeLists.txt)
#   share/man/man6/quorin.6.gz                       the manual page (data/quorin.6.in)
#   share/applications/quorin.desktop                the desktop entry
#   share/icons/hicolor/NxN/apps/quorin.png          the icon, drawn by quorin-icon at build time
#   share/quorin/demo/                               the demo game, which quorin plays without a GAME_DIR
#   share/doc/quorin/README.md
# Included at the end of the top-level CMakeLists.txt, once every target exists.

install(TARGETS quorin quorin-arc quorin-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page with the version filled in, compressed as Debian keeps them (gzip -n: the same bytes on every
# build).
configure_file(${CMAKE_SOURCE_DIR}/data/quorin.6.in ${CMAKE_BINARY_DIR}/data/quorin.6 @ONLY)
set(QUORIN_MAN_PAGE ${CMAKE_BINARY_DIR}/data/quorin.6.gz)
add_custom_command(
  OUTPUT ${QUORIN_MAN_PAGE}
  COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/data/quorin.6 > ${QUORIN_MAN_PAGE}
  DEPENDS ${CMAKE_BINARY_DIR}/data/quorin.6
  COMMENT "Compressing the manual page")

set(QUORIN_ICON_SIZES 32 48 64 128 256)
set(QUORIN_ICONS "")
foreach(size ${QUORIN_ICON_SIZES})
  list(APPEND QUORIN_ICONS ${CMAKE_BINARY_DIR}/data/icons/hicolor/${size}x${size}/apps/quorin.png)
endforeach()
add_custom_command(
  OUTPUT ${QUORIN_ICONS}
  COMMAND $<TARGET_FILE:quorin-icon> ${CMAKE_BINARY_DIR}/data/icons
  DEPENDS quorin-icon
  COMMENT "Drawing the icon")
add_custom_target(install_data ALL DEPENDS ${QUORIN_MAN_PAGE} ${QUORIN_ICONS})

install(FILES ${QUORIN_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/data/quorin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorin/demo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: the libraries it needs come from dpkg-shlibdeps; fonts and the SoundFont are asked for
# by name, since no library links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "script-driven engine for visual novels")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorin plays visual novels and other click-through stories: a Shift-JIS script in numbered text files or a \
packed file, with pictures, sounds, music and movies, loose or in its own archives. It comes with a demo game, \
a check mode for authors (quorin --check), a headless runner for tests, and the tools quorin-arc and quorin-pack.")
set(CPACK_PACKAGE_CONTACT "Quorin developers <quorin@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
# The movie and MIDI libraries and the speech back ends are opened when first used, so the shared-library scan
# does not see them; the sonames are those of Debian 12 the engine is built against.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont, xdg-utils, libfluidsynth3, libavformat59, libavcodec59, \
libswscale6, libswresample4, speech-dispatcher | libespeak-ng1")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
