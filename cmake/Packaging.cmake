# The Debian packages: `cpack -G DEB` in the build folder writes into build/package
#   tkx40ctl_VERSION_ARCH.deb  the command line, its manual page and completion: C and C++ runtime
#                              only, for machines without a desktop;
#   tkx40cfg_VERSION_ARCH.deb  the window, the print helper tkx40ctl-print, the desktop entry,
#                              icons, MIME type and metainfo (not built without TKX40_GUI).
# One CPack component per package; the library dependencies are computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TKX40_SOURCE_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TKX40 configurator developers")
set(CPACK_PACKAGE_CONTACT "${TKX40_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${TKX40_CLI_PACKAGE})
if(TKX40_GUI)
  list(APPEND CPACK_COMPONENTS_ALL ${TKX40_GUI_PACKAGE})
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE ${TKX40_SOURCE_PACKAGE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Up to this version one package, tkx40, held both programs. Its files now belong to the two
# packages, which therefore replace it and break it, so that the package manager takes it away
# when either of them comes in.
set(TKX40_LAST_SINGLE_PACKAGE_VERSION 4.2.4.0)
set(single_package "${TKX40_SOURCE_PACKAGE} (<= ${TKX40_LAST_SINGLE_PACKAGE_VERSION})")

# CPack puts the first line of a component's description as the package's summary (CPack's
# project-wide summary stays unset: it would be put in front of both).
string(TOUPPER ${TKX40_CLI_PACKAGE} cli)
set(CPACK_DEBIAN_${cli}_PACKAGE_NAME ${TKX40_CLI_PACKAGE})
set(CPACK_DEBIAN_${cli}_PACKAGE_SECTION utils)
string(JOIN "\n" CPACK_COMPONENT_${cli}_DESCRIPTION
  "command line for the TKX40-GPRS alarm converter's configuration"
  "The command tkx40ctl reads, checks, converts, encrypts and decrypts the"
  "configuration of a TKX40-GPRS converter, an alarm transmission device that"
  "sends its messages to receiving servers over GPRS, and writes it onto the"
  "device's USB disk: for scripts and writing stations, without a window, a"
  "display or Qt."
  ""
  "Printing the configuration sheet (tkx40ctl print) and the desktop"
  "configurator come with the package ${TKX40_GUI_PACKAGE}.")
# The print command's helper.
set(CPACK_DEBIAN_${cli}_PACKAGE_SUGGESTS ${TKX40_GUI_PACKAGE})
set(CPACK_DEBIAN_${cli}_PACKAGE_BREAKS "${single_package}")
set(CPACK_DEBIAN_${cli}_PACKAGE_REPLACES "${single_package}")

string(TOUPPER ${TKX40_GUI_PACKAGE} gui)
set(CPACK_DEBIAN_${gui}_PACKAGE_NAME ${TKX40_GUI_PACKAGE})
set(CPACK_DEBIAN_${gui}_PACKAGE_SECTION utils)
string(JOIN "\n" CPACK_COMPONENT_${gui}_DESCRIPTION
  "configurator of the TKX40-GPRS alarm converter"
  "A desktop configurator (tkx40cfg) for the TKX40-GPRS converter, an alarm"
  "transmission device that sends its messages to receiving servers over GPRS."
  "It prepares the device's configuration, opens encrypted configuration files"
  "with their key, checks the configuration against the device's ranges, writes"
  "it onto the device's USB disk and prints a configuration sheet (also for"
  "tkx40ctl print).")
# Besides the libraries: the command line it belongs with, and the sheet's and the windows' fonts.
set(CPACK_DEBIAN_${gui}_PACKAGE_DEPENDS
    "${TKX40_CLI_PACKAGE} (= ${PROJECT_VERSION}), fonts-liberation")
# Qt's own dialog texts in Russian (the program works without them, in English); what a desktop
# has anyway: menu and file-type registration, the icon theme the icons go into.
set(CPACK_DEBIAN_${gui}_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, desktop-file-utils, shared-mime-info, hicolor-icon-theme")
# The default printer the sheet goes to.
set(CPACK_DEBIAN_${gui}_PACKAGE_SUGGESTS "cups")
set(CPACK_DEBIAN_${gui}_PACKAGE_BREAKS "${single_package}")
set(CPACK_DEBIAN_${gui}_PACKAGE_REPLACES "${single_package}")

# Reproducible packages: every time in them (the archives' members, their file times) is the time
# of the last commit, or SOURCE_DATE_EPOCH when cpack's environment sets one; a tree without git
# history falls back on the release date. cpack reads it from its environment, which its project
# file (cmake/CPackProjectConfig.cmake.in) sets when cpack starts, so a commit made after
# configuring counts.
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake.in
               ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)

include(CPack)
