# The version resource and icon of the Windows executable, from the project's version.
set(TERVIK_ICON ${CMAKE_CURRENT_LIST_DIR}/tervik.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tervik.rc.in ${CMAKE_BINARY_DIR}/tervik.rc @ONLY)
set(TERVIK_RESOURCE ${CMAKE_BINARY_DIR}/tervik.rc)
