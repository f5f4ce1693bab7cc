# The Debian package: cpack -G DEB (or cpack --preset package) after a build.
set(CPACK_PACKAGE_NAME ventarel)
set(CPACK_PACKAGE_VENDOR Morrowell)
set(CPACK_PACKAGE_CONTACT "Morrowell <ventarel@morrowell.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Statistics of search advertising by campaign, ad group and keyword")
# Debian shows the description in 80 columns: no line of it may be longer.
set(CPACK_PACKAGE_DESCRIPTION
    "Ventarel imports keyword performance reports of search advertising into a
local database file, each line once, and shows their statistics in a
navigation tree, a grid and a bar chart, and writes and prints HTML reports.
ventarel-cli does the same without windows, for scheduled reports.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.morrowell.com/ventarel/)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CPACK_PACKAGE_HOMEPAGE_URL})
set(CPACK_PACKAGE_INSTALL_DIRECTORY ventarel)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries it links (the window's platform plugins come with Qt's GUI library): the
# desktop's tools that hand a report to the browser, and Qt's translations of its own dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
set(CPACK_GENERATOR DEB)
include(CPack)
