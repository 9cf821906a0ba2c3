# Writes the page's service worker with a version made of the page's files, so that a new build
# gets a new worker and with it a new cache: cmake -DPAGE_DIR=... -DTEMPLATE=... -P this file.
set(version_text "")
foreach(file index.html pelzak-page.js pelzak.js pelzak.wasm speaker-worklet.js
             speaker-synth.wasm manifest.webmanifest icon.svg icon-192.png icon-512.png)
    file(SHA256 "${PAGE_DIR}/${file}" hash)
    string(APPEND version_text "${hash}")
endforeach()
string(SHA256 version "${version_text}")
string(SUBSTRING "${version}" 0 16 PELZAK_PAGE_VERSION)
configure_file("${TEMPLATE}" "${PAGE_DIR}/service-worker.js" @ONLY)
