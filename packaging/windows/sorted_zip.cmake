# Run by CPack once it has made the zip: the same files again, in the order of their
# names. CPack adds them in the order the file system lists the staging folder, which
# differs from one file system to another; the order of names is the same everywhere,
# so two builds of one commit give the same zip. The times are SOURCE_DATE_EPOCH's when
# it is set, as in CPack's own archives, and a zip's entries say them in local time: UTC
# here, whatever the machine's time zone.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CPACK_TOPLEVEL_DIRECTORY}
     ${CPACK_TEMPORARY_DIRECTORY}/*)
list(JOIN files "\n" listed)
set(list_file ${CPACK_TOPLEVEL_DIRECTORY}/zip_files.txt)
file(WRITE ${list_file} "${listed}\n")
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
                          ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
                          --files-from=${list_file}
                  WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not write ${zip} again in name order")
  endif()
endforeach()
