# cmake -DSITE=folder -DTEMPLATE=service-worker.js -DOUT=file -DFILES=a,b,... -P make_service_worker.cmake
# Writes the site's service worker: its list of the site's files (paths under SITE) and its
# version, the first 16 hex digits of a SHA-256 over every file's name and SHA-256.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(quoted)
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VERSION)
list(JOIN quoted ", " FILES)
configure_file(${TEMPLATE} ${OUT} @ONLY)
