# The Debian package of the suite (make deb): BUILD/quillwork_VERSION_ARCH.deb from CPack's DEB
# generator, holding what `cmake --install` puts under /usr, stripped, with its dependencies
# read off the binaries by dpkg-shlibdeps.
set(QUILLWORK_PACKAGE_MAINTAINER "Quillwork developers <quillwork@example.org>" CACHE STRING
    "The Maintainer line of the Debian package: NAME <ADDRESS>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillwork)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUILLWORK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small keyboard-driven programs on an emulated CGA-class PC")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Six programs for an emulated PC with a CGA-class display, each in a window or
on the terminal: tilepad, an editor of pictures made of 4x4-pixel tiles;
tileview, which shows its picture files; wordtint, which flips typed nouns
into coloured boxes with tones; whirl320 and whirl640, a bouncing-line
animation in the 320x200 and 640x200 modes; and credits, a framed banner.
tilepng turns a picture file into a PNG image.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)  # an editor and a viewer first; "games" wants /usr/games
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quillwork_VERSION_ARCH.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
