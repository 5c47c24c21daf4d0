# Writes the list of the build's modules: "SHA256  NAME" a line, as sha256sum writes it, sorted
# by name. Run with -DLIST=<file naming one module a line> -DOUTPUT=<manifest>.
file(STRINGS "${LIST}" modules)
set(lines "")
foreach(module ${modules})
  file(SHA256 "${module}" hash)
  get_filename_component(name "${module}" NAME)
  list(APPEND lines "${hash}  ${name}")
endforeach()
list(SORT lines COMPARE STRING)
list(JOIN lines "\n" text)
# Written whole under another name first, so that a session never reads half a list.
file(WRITE "${OUTPUT}.new" "${text}\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
