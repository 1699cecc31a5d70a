# Run by CPack once the MinGW build's files are staged: strips the three programs, as
# CPACK_STRIP_FILES does elsewhere, but keeping their dates (-p). Without it MinGW's strip
# writes the time it ran into each PE header, where the link wrote none, and two builds of
# one commit would differ there.
if(NOT CPACK_TERVIK_STRIP)
  return()
endif()
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}/*.exe)
if(NOT programs)
  message(FATAL_ERROR "no programs in ${CPACK_TEMPORARY_DIRECTORY} to strip")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_TERVIK_STRIP} -p ${program} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not strip ${program}")
  endif()
endforeach()
