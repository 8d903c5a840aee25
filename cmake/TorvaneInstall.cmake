# The installed layout (XDG): the program, the development server and the
# client library; the shipped data under share/torvane; the desktop entry,
# the AppStream metainfo and the icon in the hicolor theme.
#
# The build folder mirrors share/torvane with links into the source tree, so
# that bin/torvane finds the shipped data the same way there as installed.
include(GNUInstallDirs)

# The date of the release named by the project version; set both together.
set(TORVANE_RELEASE_DATE 2026-12-13)

set(TORVANE_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/torvane)
# Name under share/torvane = folder or file of the source tree.
set(TORVANE_SHIPPED_DATA
  syntax=syntax
  templates=templates
  help=data/help
  snippets.xml=data/snippets.xml
  demo=demo)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share/torvane)
foreach(entry IN LISTS TORVANE_SHIPPED_DATA)
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 installed)
  list(GET pair 1 source)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${source} ${CMAKE_BINARY_DIR}/share/torvane/${installed} SYMBOLIC)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${source})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${source}/ DESTINATION ${TORVANE_SHARE_DIR}/${installed}
      USE_SOURCE_PERMISSIONS
      PATTERN .gitattributes EXCLUDE)
  else()
    install(FILES ${PROJECT_SOURCE_DIR}/${source} DESTINATION ${TORVANE_SHARE_DIR})
  endif()
endforeach()

if(TARGET torvane)
  # The client library is loaded by name at run time: from lib beside bin
  # whatever the prefix.
  set_target_properties(torvane PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS torvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES data/linux/${TORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(data/linux/${TORVANE_APP_ID}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/data/${TORVANE_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/data/${TORVANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The application icon, drawn as SVG with PNG sizes, already laid out as
  # the hicolor theme wants it.
  install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
if(TARGET torvane-xref)
  install(TARGETS torvane-xref RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET torvane-devserver)
  install(TARGETS torvane-devserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET torvane-lint)
  # It reaches a server through the client library in lib beside bin.
  set_target_properties(torvane-lint PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS torvane-lint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET torvane-qmclient)
  install(TARGETS torvane-qmclient LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
