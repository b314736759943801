# cmake -DTARGET=<name> -DROOT=<src folder> -DSOURCES=<file> -DALLOWED=<file> -DSTAMP=<file> -P CheckIncludes.cmake
# Fails when one of the files listed in SOURCES includes a header of the source tree that no library of TARGET's link
# closure holds: an include that runs up a layer, or sideways into a library the target does not link.
cmake_policy(VERSION 3.25)
file(STRINGS "${SOURCES}" sources)
file(STRINGS "${ALLOWED}" allowed)
set(faults)
foreach(source ${sources})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(EXISTS "${ROOT}/${header}" AND NOT header IN_LIST allowed)
      file(RELATIVE_PATH shown "${ROOT}/.." "${source}")
      list(APPEND faults "  ${shown} includes \"${header}\"")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" listed)
  message(FATAL_ERROR "${TARGET} includes headers of libraries it does not link:\n${listed}\n"
                      "A library includes only what its own layer and the layers it links hold.")
endif()
file(TOUCH "${STAMP}")
