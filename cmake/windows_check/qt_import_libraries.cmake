# The Windows programs compiled and linked here (cmake/mingw-w64-qt.cmake): Debian's Qt
# targets, found by find_package, re-aimed at Windows. Each module links through an import
# library made from the Linux library's exports (qt_import_definitions.py) and the names
# only Windows Qt exports (windows_only_symbols.txt); the headers are Debian's, with the
# platform's own parts swapped for win32-g++'s. The executables link but cannot run here.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(TERVIK_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)

set(tervik_qt_imports ${CMAKE_BINARY_DIR}/qt_import_libraries)
file(MAKE_DIRECTORY ${tervik_qt_imports})
set(tervik_windows_only ${CMAKE_CURRENT_LIST_DIR}/windows_only_symbols.txt)

function(tervik_import_qt_module module)
  set(target Qt6::${module})
  get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
  list(GET configs 0 first)
  get_target_property(linux_library ${target} IMPORTED_LOCATION_${first})
  set(dll Qt6${module}.dll)
  set(def Qt6${module}.def)
  set(implib libQt6${module}.a)
  # Both run where the library goes, its files named without their folder: dlltool names
  # the library's members and symbols after the name it is given, and a build elsewhere
  # must make the same bytes.
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/qt_import_definitions.py
            ${linux_library} ${dll} ${tervik_windows_only}
    WORKING_DIRECTORY ${tervik_qt_imports}
    OUTPUT_FILE ${tervik_qt_imports}/${def} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND ${TERVIK_DLLTOOL} --deterministic-libraries --input-def ${def} --dllname ${dll}
            --output-lib ${implib}
    WORKING_DIRECTORY ${tervik_qt_imports}
    COMMAND_ERROR_IS_FATAL ANY)
  foreach(config IN LISTS configs)
    set_target_properties(${target} PROPERTIES
      IMPORTED_IMPLIB_${config} ${tervik_qt_imports}/${implib}
      IMPORTED_LOCATION_${config} ${tervik_qt_imports}/${dll})
  endforeach()
  # Linux's position-independent code: MinGW warns that every Windows code already is.
  set_property(TARGET ${target} PROPERTY INTERFACE_COMPILE_OPTIONS "")
endfunction()

# The list and the reader are used at configure time: a change to either configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tervik_windows_only}
             ${CMAKE_CURRENT_LIST_DIR}/qt_import_definitions.py)

foreach(module Core Gui Widgets SerialPort)
  tervik_import_qt_module(${module})
endforeach()

# What Windows Qt's platform target gives every program built with it (win32-g++'s
# qmake.conf says the same): wide-character Windows calls, and the MinGW spec's own
# qplatformdefs.h in place of Linux's.
set_target_properties(Qt6::Platform PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS "UNICODE;_UNICODE;WIN32;MINGW_HAS_SECURE_API=1"
  INTERFACE_INCLUDE_DIRECTORIES
    "/usr/lib/x86_64-linux-gnu/qt6/mkspecs/win32-g++;/usr/include/x86_64-linux-gnu/qt6")
