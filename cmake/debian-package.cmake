# The Debian package of the Linux programs (scripts/package builds it with CPack): everything the
# install puts under /usr, with the packages the desktop program needs at run time besides the
# libraries it links, which dpkg-shlibdeps finds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME battlenote)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${BATTLENOTE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recorder of turn-based creature battle matches")
# Lines of the long description as the package shows them, each under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "battlenote records one match of a turn-based creature battle game turn by"
    "turn while you play: both teams and the picks, then for each turn who was"
    "in play, who acted first, both actions, HP, status and the weather. Its"
    "window and texts are Japanese."
    "."
    "A match is saved as a Shift_JIS text log, as wiki table markup or as an"
    "HTML page; a text log loads back to be looked through and continued."
    "battlenote-convert converts saved text logs without the window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A Japanese font to show the texts with, and Qt's own dialogs and buttons in Japanese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-japanese-gothic, qt6-translations-l10n")
# The window on a Wayland desktop without going through X.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
include(CPack)
