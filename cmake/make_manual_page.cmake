# Makes one manual page of the build from its source in man/: the suite's version and the build's
# date filled in, and the line @QUILLWORK_ENVIRONMENT@ replaced by the entries of the machine's
# settings (written by the build from their table), taken as they are.
#   cmake -DSOURCE=PAGE -DOUTPUT=PAGE -DENVIRONMENT=ROFF -DPROJECT_VERSION=V -DQUILLWORK_DATE=D -P make_manual_page.cmake
set(marker "quillwork-environment-entries")
file(READ ${SOURCE} page)
string(REPLACE "@QUILLWORK_ENVIRONMENT@\n" "${marker}\n" page "${page}")
string(CONFIGURE "${page}" page @ONLY)
file(READ ${ENVIRONMENT} environment)
string(REPLACE "${marker}\n" "${environment}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
