# Compresses one file the way Debian wants documentation and manual pages: gzip -9n, so that the
# compressed file holds neither the source's name nor its time and the package builds the same
# every time. The result is written under a temporary name and renamed when complete.
#
#   cmake -DSOURCE=<file> -DTARGET=<file.gz> -P GzipFile.cmake
if(NOT SOURCE OR NOT TARGET)
  message(FATAL_ERROR "GzipFile.cmake needs SOURCE and TARGET")
endif()
set(partial "${TARGET}.partial")
execute_process(COMMAND gzip -9n -c "${SOURCE}" OUTPUT_FILE "${partial}" RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "gzip could not compress ${SOURCE}: ${failed}")
endif()
file(RENAME "${partial}" "${TARGET}")
