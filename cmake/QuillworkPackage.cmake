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

# The description names the programs of the list and tells each tool's summary, in lines that
# Debian's 80 columns hold (CPack puts a blank before each).
quillwork_programs(machine_programs KIND program)
quillwork_programs(tools KIND tool)
quillwork_names_in_words(names ${machine_programs})
set(description "The programs ${names} run on an emulated PC with a CGA-class display, each in a window or on the terminal, and each has a manual page that tells what it does.")
foreach(tool IN LISTS tools)
  quillwork_program_fact(summary ${tool} SUMMARY)
  string(APPEND description " Beside them, ${tool} ${summary}.")
endforeach()
quillwork_wrap_text(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${description}" 79 "" "")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)  # an editor and a viewer first; "games" wants /usr/games
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quillwork_VERSION_ARCH.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
