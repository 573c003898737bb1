# cmake -DSOURCE=PAGE -DPAGE=OUT -DVERSION=V -P man-page.cmake: writes the manual
# page with the suite's version in its footer to OUT, and OUT.gz compressed as
# Debian wants it: the best compression, no name or time stamp in the header, so
# that two builds of one page are the same bytes.
set(PROJECT_VERSION ${VERSION})
configure_file(${SOURCE} ${PAGE} @ONLY)
execute_process(COMMAND gzip -9 -n -c ${PAGE} OUTPUT_FILE ${PAGE}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${PAGE}")
endif()
