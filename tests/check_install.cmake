# Installs the build into a staging folder and checks the tree a user gets: the program
# (which must start), its desktop entry, its icons, the udev rule and its documents.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(path bin/tervik bin/tervik-station share/applications/tervik.desktop
             share/applications/tervik-station.desktop share/man/man1/tervik-station.1.gz
             share/icons/hicolor/scalable/apps/tervik.svg
             share/icons/hicolor/256x256/apps/tervik.png
             lib/udev/rules.d/70-tervik-radio.rules
             share/doc/tervik/copyright share/doc/tervik/changelog.gz
             share/doc/tervik/README.ru.md share/man/man1/tervik.1.gz)
  if(NOT EXISTS ${STAGE}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
foreach(entry tervik tervik-station)
  execute_process(COMMAND desktop-file-validate ${STAGE}/share/applications/${entry}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop entry ${entry}: ${out}")
  endif()
endforeach()
# The installed programs start and stay up until they are stopped: `timeout` says 124.
# The station window keeps its journal in the user's data folder: a folder of its own here.
foreach(program tervik tervik-station)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                          XDG_DATA_HOME=${STAGE}/home/data XDG_CONFIG_HOME=${STAGE}/home/config
                          timeout 3 ${STAGE}/bin/${program}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 124)
    message(FATAL_ERROR "the installed ${program} did not keep running: ${rc} ${err}")
  endif()
endforeach()
