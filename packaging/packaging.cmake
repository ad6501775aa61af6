# Installed layout and the Debian package.
#
# The game reads "Graphics/..." and keeps "datos.dat" in its working folder, so the command users
# run is a launcher that enters a per-user folder first; the program itself lives in libexecdir.
include(GNUInstallDirs)

if(TARGET brivanta-memory)
  # Relative to the launcher's folder, so an installed tree can live under any prefix.
  file(RELATIVE_PATH BRIVANTA_LANZADOR_A_PROGRAMA ${CMAKE_INSTALL_FULL_BINDIR}
       ${CMAKE_INSTALL_FULL_LIBEXECDIR}/brivanta-memory/brivanta-memory)
  file(RELATIVE_PATH BRIVANTA_LANZADOR_A_DATOS ${CMAKE_INSTALL_FULL_BINDIR}
       ${CMAKE_INSTALL_FULL_DATADIR}/brivanta-memory)
  # Its own folder: the build folder already holds the program under the same name.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/brivanta-memory.sh.in
                 ${CMAKE_BINARY_DIR}/packaging/brivanta-memory @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/brivanta-memory DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/brivanta-memory.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brivanta-memory)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brivanta Memory team")
set(CPACK_PACKAGE_CONTACT "Brivanta Memory team <team@brivanta.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brivanta Memory team <team@brivanta.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory card game (concentration) in Spanish")
set(CPACK_PACKAGE_DESCRIPTION
    "Brivanta Memory is a memory card game for the desktop, in Spanish. A board of\n\
face-down cards hides pairs of pictures: turn two cards per turn and find the pairs,\n\
with points for first sightings and a bonus for speed. Three levels (20, 30 and 42\n\
cards) and a table of the ten best scores, kept for each user.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from dpkg-shlibdeps; the fonts the windows ask for by name are not linked, so listed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-comic-neue")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
