# Writes the page's service worker with the page's files (FILES, a word list) and a version made
# of their contents, so that a new build gets a new worker and with it a new cache:
# cmake -DPAGE_DIR=... -DFILES=... -DTEMPLATE=... -P this file.
separate_arguments(files UNIX_COMMAND "${FILES}")
set(version_text "")
foreach(file ${files})
    file(SHA256 "${PAGE_DIR}/${file}" hash)
    string(APPEND version_text "${hash}")
endforeach()
string(SHA256 version "${version_text}")
string(SUBSTRING "${version}" 0 16 PELZAK_PAGE_VERSION)
set(PELZAK_PAGE_FILES "${FILES}")
configure_file("${TEMPLATE}" "${PAGE_DIR}/service-worker.js" @ONLY)
