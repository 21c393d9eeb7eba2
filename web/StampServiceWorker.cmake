# Writes the service worker sw.js for the web build in DIR: its stamp is a digest of the files it
# caches, so that every build that changes what the page serves gets a worker of its own.
#   cmake -DDIR=... -DTEMPLATE=.../sw.js.in -P StampServiceWorker.cmake
set(VORDA_STAMPED index.html vorda.js vorda.wasm vorda.data manifest.webmanifest
    icons/192x192.png icons/512x512.png icons/vorda.svg)
set(digests "")
foreach(file ${VORDA_STAMPED})
  if(NOT EXISTS ${DIR}/${file})
    message(FATAL_ERROR "the web build has no ${file} to stamp the service worker with")
  endif()
  file(SHA256 ${DIR}/${file} digest)
  string(APPEND digests "${digest} ${file}\n")
endforeach()
string(SHA256 stamp "${digests}")
string(SUBSTRING ${stamp} 0 16 VORDA_BUILD_STAMP)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
