# What `cmake --install` puts where a Linux desktop expects it, and the .deb
# CPack makes of it. An installed copy finds its templates in
# share/tavrenix/Templates relative to its bin/ (so any prefix works); a
# portable copy keeps them beside the program.
include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)

install(TARGETS tavrenix tavrenix-cli tavrenix-booking RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The booking page's service, for systemd; the package installs it, the salon enables it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tavrenix-booking.service DESTINATION lib/systemd/system)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Templates/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavrenix/Templates)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tavrenix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tavrenix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tavrenix-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tavrenix.png)
endforeach()
# What software centres show: the description, the licence, the screenshot.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/invalid.tavrenix.tavrenix.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright (machine-readable) and the changelogs, compressed as Debian
# keeps them: gzip -9n leaves the name and time out, so a build repeats its bytes.
set(doc_dir ${CMAKE_BINARY_DIR}/doc)
set(changelogs)
foreach(log changelog changelog.Debian)
  add_custom_command(OUTPUT ${doc_dir}/${log}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/${log} ${doc_dir}/${log}
    COMMAND ${GZIP} -9nf ${doc_dir}/${log}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${log}
    VERBATIM)
  list(APPEND changelogs ${doc_dir}/${log}.gz)
endforeach()
add_custom_target(changelogs ALL DEPENDS ${changelogs})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelogs} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrenix)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tavrenix)

include(${CMAKE_CURRENT_LIST_DIR}/TavrenixManPages.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrenix)
set(CPACK_PACKAGE_VENDOR "Tavrenix")
set(CPACK_PACKAGE_CONTACT "Tavrenix developers <dev@tavrenix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "beauty salon management: appointments, clients, cash desk, payroll")
# The extended description, one paragraph; CPack indents it for the control file.
set(CPACK_PACKAGE_DESCRIPTION [=[
Tavrenix runs a beauty salon day to day on one SQLite database file: the
appointment book per master, clients with their balances and prepaid
subscriptions, price lists, promotions and discount cards, the cash desk
with printed cash orders, goods stock per delivery, staff schedules,
piece-work payroll and management reports that open as spreadsheets.
Several workstations may share one salon on a PostgreSQL server.
.
The package holds the desktop program (tavrenix), the command-line
program (tavrenix-cli) that checks, copies, reports on and prints from
the salon's database without a window, and the salon's online booking
page (tavrenix-booking, with a systemd unit, not enabled). The program's
texts are in Russian.]=])
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package's own revision follows the program's version: 0.1.0-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tavrenix.invalid")
# The libraries the programs link come from dpkg-shlibdeps; what Qt loads at
# run time (the SQLite driver, the screen plugins, the Russian texts of its
# dialogs) is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core")
# xdg-open opens a printed document with the desktop's office program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-calc, libreoffice-writer, libqt6sql6-psql")
# The programs are stripped; their symbols go to tavrenix-dbgsym (a .ddeb).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
include(CPack)
