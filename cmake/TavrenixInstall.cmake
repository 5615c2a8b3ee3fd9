# What `cmake --install` puts where a Linux desktop expects it, and the .deb
# CPack makes of it. An installed copy finds its templates in
# share/tavrenix/Templates; a portable copy keeps them beside the program.
include(GNUInstallDirs)

install(TARGETS tavrenix tavrenix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Templates/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavrenix/Templates)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tavrenix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tavrenix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tavrenix-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tavrenix.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrenix)
set(CPACK_PACKAGE_VENDOR "Tavrenix")
set(CPACK_PACKAGE_CONTACT "Tavrenix developers <dev@tavrenix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Beauty salon management: appointments, clients, cash desk, stock, payroll")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tavrenix.invalid")
# The libraries the programs link come from dpkg-shlibdeps; what Qt loads at
# run time (the SQLite driver, the screen plugins, the Russian texts of its
# dialogs) is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-calc, libreoffice-writer")
include(CPack)
