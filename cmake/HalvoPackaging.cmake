# The Debian package of the application (make package): what it installs besides the program,
# and the CPack settings. The version is the project's; the changelog's newest entry must carry it.
include(GNUInstallDirs)

set(HALVO_APP_ID "org.zurire.ZurireHalvo")
set(HALVO_PACKAGE_NAME "zurire-halvo")
set(HALVO_PACKAGE_SUMMARY "Plan and log a film or video shoot")
# The description, wrapped for the package's control file; the metainfo takes it as one paragraph.
set(HALVO_PACKAGE_DESCRIPTION_LINES
  "Zurire Halvo is a desktop application with which one person on a film or"
  "video shoot plans and logs it: projects with acts, shots and takes, staff"
  "and cast, storyboards, the script, related files, one call sheet per shoot"
  "day, PDF exports, a month calendar, search, backups, optional cloud sync and"
  "shared projects. Every text is in Chinese and English, and the data stays on"
  "the local disk.")
list(JOIN HALVO_PACKAGE_DESCRIPTION_LINES " " HALVO_PACKAGE_DESCRIPTION)
set(HALVO_PACKAGE_MAINTAINER "The Zurire Halvo developers <developers@zurire-halvo.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(halvo_packaging ${CMAKE_SOURCE_DIR}/src/ZurireHalvo/shell/packaging)

# The newest changelog entry: "zurire-halvo (VERSION) ..." and its trailer's RFC 2822 date.
file(STRINGS ${halvo_packaging}/changelog halvo_changelog)
list(GET halvo_changelog 0 halvo_changelog_head)
if(NOT halvo_changelog_head MATCHES "^${HALVO_PACKAGE_NAME} \\(([^)]+)\\)")
  message(FATAL_ERROR "changelog: the first line names no ${HALVO_PACKAGE_NAME} version")
endif()
set(HALVO_CHANGELOG_VERSION ${CMAKE_MATCH_1})
if(NOT HALVO_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "changelog: newest entry is ${HALVO_CHANGELOG_VERSION}, the project is ${PROJECT_VERSION}")
endif()
foreach(line ${halvo_changelog})
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    if(month LESS 0)
      message(FATAL_ERROR "changelog: no month ${CMAKE_MATCH_2}")
    endif()
    math(EXPR month "${month} + 1")
    string(LENGTH "${day}" length)
    if(length EQUAL 1)
      set(day "0${day}")
    endif()
    if(month LESS 10)
      set(month "0${month}")
    endif()
    set(HALVO_CHANGELOG_DATE "${year}-${month}-${day}")
    break()
  endif()
endforeach()
if(NOT HALVO_CHANGELOG_DATE)
  message(FATAL_ERROR "changelog: the newest entry has no trailer line with a date")
endif()

set(halvo_generated ${CMAKE_BINARY_DIR}/packaging)
configure_file(${halvo_packaging}/${HALVO_APP_ID}.metainfo.xml.in
  ${halvo_generated}/${HALVO_APP_ID}.metainfo.xml @ONLY)
set(HALVO_VERSION ${PROJECT_VERSION})
configure_file(${halvo_packaging}/ZurireHalvo.1 ${halvo_generated}/ZurireHalvo.1 @ONLY)

# Debian wants man pages and changelogs compressed, reproducibly (no name, no time stamp).
find_program(HALVO_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${halvo_generated}/ZurireHalvo.1.gz ${halvo_generated}/changelog.gz
  COMMAND ${HALVO_GZIP} -9nc ${halvo_generated}/ZurireHalvo.1 > ${halvo_generated}/ZurireHalvo.1.gz
  COMMAND ${HALVO_GZIP} -9nc ${halvo_packaging}/changelog > ${halvo_generated}/changelog.gz
  DEPENDS ${halvo_generated}/ZurireHalvo.1 ${halvo_packaging}/changelog
  VERBATIM)
add_custom_target(halvo_packaging_files ALL
  DEPENDS ${halvo_generated}/ZurireHalvo.1.gz ${halvo_generated}/changelog.gz)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(halvo_doc ${CMAKE_INSTALL_DATADIR}/doc/${HALVO_PACKAGE_NAME})
install(TARGETS ZurireHalvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${halvo_packaging}/${HALVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${halvo_packaging}/zurire-halvo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${HALVO_APP_ID}.svg)
install(FILES ${halvo_generated}/${HALVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${halvo_packaging}/${HALVO_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${HALVO_APP_ID}.xml)
install(FILES ${halvo_generated}/ZurireHalvo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${halvo_generated}/changelog.gz ${halvo_packaging}/copyright DESTINATION ${halvo_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${HALVO_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zurire Halvo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${HALVO_PACKAGE_SUMMARY})
list(JOIN HALVO_PACKAGE_DESCRIPTION_LINES "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${HALVO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What the program loads at run time, which dpkg-shlibdeps cannot see: the QML modules it
# imports, the secret service client the keychain library opens, the faces of its PDFs, Qt's
# own Chinese texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtquick-window, qml6-module-qtqml-workerscript, libsecret-1-0, qt6-translations-l10n, fonts-inter, fonts-noto-cjk, fonts-liberation2, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, gnome-keyring")
include(CPack)
