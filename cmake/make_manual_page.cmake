# Makes one manual page of the build from its source in man/: the suite's version and the build's
# date filled in, and the line @QUILLWORK_ENVIRONMENT@ replaced by the entries of the machine's
# settings (written by the build from their table), taken as they are; every page ends with the
# suite's copyright and licence.
#   cmake -DSOURCE=PAGE -DOUTPUT=PAGE -DENVIRONMENT=ROFF -DPROJECT_VERSION=V -DQUILLWORK_DATE=D -P make_manual_page.cmake
set(marker "quillwork-environment-entries")
file(READ ${SOURCE} page)
string(REPLACE "@QUILLWORK_ENVIRONMENT@\n" "${marker}\n" page "${page}")
string(CONFIGURE "${page}" page @ONLY)
file(READ ${ENVIRONMENT} environment)
string(REPLACE "${marker}\n" "${environment}" page "${page}")
string(APPEND page ".SH COPYRIGHT\nCopyright 2026 the Quillwork developers.\nReleased under the MIT (Expat) licence: free to use, copy, change and pass on,\nwith no warranty; the whole text is in\n.IR share/doc/quillwork/copyright .\n")
file(WRITE ${OUTPUT} "${page}")
