# SPDX-License-Identifier: GPL-3.0-or-later
# Installed layout: what `cmake --install` and the Debian package (debian/) put in place.
#
# The game reads "Graphics/..." and keeps "datos.dat" in its working folder, so the command users
# run is a launcher that enters a per-user folder first; the program itself lives in libexecdir.
# Every path is relative to the prefix, so `cmake --install --prefix DIR` gives the package's layout.
include(GNUInstallDirs)

# Debian puts the commands of games in /usr/games.
set(BRIVANTA_INSTALL_GAMESDIR games CACHE STRING "Folder of the launcher, relative to the prefix")
set(BRIVANTA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/brivanta-memory)

if(TARGET brivanta-memory)
  # Relative to the launcher's folder, so an installed tree can live under any prefix.
  file(RELATIVE_PATH BRIVANTA_LANZADOR_A_PROGRAMA ${CMAKE_INSTALL_PREFIX}/${BRIVANTA_INSTALL_GAMESDIR}
       ${CMAKE_INSTALL_FULL_LIBEXECDIR}/brivanta-memory/brivanta-memory)
  # The installed pictures, as art/ installs them: apart from the data folder's Graphics.
  file(RELATIVE_PATH BRIVANTA_LANZADOR_A_GRAFICOS ${CMAKE_INSTALL_PREFIX}/${BRIVANTA_INSTALL_GAMESDIR}
       ${CMAKE_INSTALL_FULL_DATADIR}/brivanta-memory/juego/Graphics)
  # Its own folder: the build folder already holds the program under the same name.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/brivanta-memory.sh.in
                 ${CMAKE_BINARY_DIR}/packaging/brivanta-memory @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/brivanta-memory DESTINATION ${BRIVANTA_INSTALL_GAMESDIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/brivanta-memory.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/example.brivanta.memory.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # Manual pages compressed without a time stamp, as Debian wants them, so that two builds give
  # the same bytes; installed here so that an install under any prefix has them too.
  find_program(BRIVANTA_GZIP gzip REQUIRED)
  set(_comprimidos)
  foreach(_par "brivanta-memory.6;man/es/brivanta-memory.6" "brivanta-memory.en.6;man/en/brivanta-memory.6")
    list(GET _par 0 _origen)
    list(GET _par 1 _destino)
    set(_destino ${CMAKE_BINARY_DIR}/packaging/${_destino})
    add_custom_command(
      OUTPUT ${_destino}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${_origen} ${_destino}
      COMMAND ${BRIVANTA_GZIP} -9nf ${_destino}
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${_origen}
      VERBATIM)
    list(APPEND _comprimidos ${_destino}.gz)
  endforeach()
  add_custom_target(brivanta_documentos ALL DEPENDS ${_comprimidos})
  # The Debian package's copyright, changelog and lintian overrides are debian/'s, installed by
  # debhelper.

  # A stripped install (`cmake --install --strip`) also drops the compiler's notes, as dh_strip does.
  foreach(_nombre brivanta-memory brivanta-memory-fotos)
    set(_programa ${CMAKE_INSTALL_LIBEXECDIR}/brivanta-memory/${_nombre})
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP AND EXISTS \"${CMAKE_OBJCOPY}\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_programa}\" COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endforeach()
  install(FILES ${CMAKE_BINARY_DIR}/packaging/man/en/brivanta-memory.6.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/man/es/brivanta-memory.6.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/es/man6)
endif()

