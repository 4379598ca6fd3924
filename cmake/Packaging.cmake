# The Debian package: `cpack -G DEB` in the build folder writes build/package/tkx40_VERSION_ARCH.deb
# from the install rules, with the library dependencies computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TKX40_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TKX40 configurator developers")
set(CPACK_PACKAGE_CONTACT "${TKX40_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator of the TKX40-GPRS alarm converter")
# The extended description, in lines as the package shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A desktop configurator (tkx40cfg) for the TKX40-GPRS converter, an alarm"
  "transmission device that sends its messages to receiving servers over GPRS."
  "It prepares the device's configuration, opens encrypted configuration files"
  "with their key, checks the configuration against the device's ranges, writes"
  "it onto the device's USB disk and prints a configuration sheet."
  ""
  "The command tkx40ctl does the same work for scripts, without a window.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the libraries: the sheet's and the windows' fonts, and Qt's own texts in Russian.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
# What a desktop has anyway: menu and file-type registration, the icon theme the icon goes into.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info, hicolor-icon-theme")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
