# Package settings shared by the application build and the installer check of tests/win32.
# Expects TULVEX_SOURCE_ROOT and PROJECT_VERSION.

set(CPACK_PACKAGE_NAME tulvex)
set(CPACK_PACKAGE_VENDOR Tulvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Self-attested declaration letters as one JPEG within the e-District upload limit")
set(CPACK_PACKAGE_DESCRIPTION
    "Tulvex turns a customer's particulars and signature into a self-attested declaration letter, \
rendered by an installed Chromium-family browser and compressed to one JPEG of at most 95 KB for \
the Uttar Pradesh e-District portal.")
set(CPACK_PACKAGE_CONTACT "Tulvex support <support@example.com>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tulvex)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tulvex)
set(CPACK_STRIP_FILES ON)

# Debian
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The page is drawn by a browser found at run time; Noto draws its Devanagari, Liberation stands
# in for Arial. Printing goes through the CUPS client.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "chromium-headless-shell | chromium | google-chrome-stable | microsoft-edge-stable | brave-browser, fonts-noto-core, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")

# NSIS, with our own per-user script (packaging/windows/NSIS.template.in).
list(PREPEND CMAKE_MODULE_PATH ${TULVEX_SOURCE_ROOT}/packaging/windows)
set(CPACK_NSIS_PACKAGE_NAME Tulvex)
set(CPACK_NSIS_DISPLAY_NAME Tulvex)
set(CPACK_NSIS_INSTALLED_ICON_NAME tulvex.exe)
set(CPACK_NSIS_MUI_ICON ${TULVEX_SOURCE_ROOT}/resources/favicon.ico)
set(CPACK_NSIS_MUI_UNIICON ${TULVEX_SOURCE_ROOT}/resources/favicon.ico)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_PACKAGE_FILE_NAME tulvex-${PROJECT_VERSION}-setup)
