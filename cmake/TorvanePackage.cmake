# The Debian package (scripts/package.sh): everything the install rules put
# in place, the development server included, under /usr. Depends comes from
# the libraries the binaries link (dpkg-shlibdeps), plus the SVG plugins
# that draw the icons, which nothing links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvane)
set(CPACK_PACKAGE_VENDOR Ostrel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Development environment for MultiValue database servers")
set(CPACK_PACKAGE_DESCRIPTION
  "Torvane connects to one account on a UniVerse, UniData, D3 or OpenQM server and edits,
builds and catalogs its programs, dictionaries and data records. The package also holds
torvane-devserver, a development server speaking the OpenQM client protocol, with a demo
account, torvane-lint, which checks BASIC items in folders or on a server from the command
line, and the client library libtorvane-qmclient.so.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Torvane developers <torvane@ostrel.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
include(CPack)
