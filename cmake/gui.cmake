# The desktop program's GUI: a module of its own, lib/zota/libzota_gui.so beside bin/, that
# zotapro opens only when it starts without RUN, so batch runs never load Qt. The module is
# two archives made whole into it: zota_gui_frame (the framework, dialogs, views and windows,
# over floors 1-4 and Qt) and zota_gui_shell (the shell, wizards and online browsers, which
# may use floors 1-7). It binds to zotapro's own copy of the core at load time and holds none
# of it.
find_package(Qt6 QUIET COMPONENTS Widgets PrintSupport)
find_library(QSCINTILLA_LIBRARY qscintilla2_qt6)
set(_gui_found OFF)
if(Qt6Widgets_FOUND AND Qt6PrintSupport_FOUND AND QSCINTILLA_LIBRARY)
  set(_gui_found ON)
endif()
option(ZOTA_GUI "Build the GUI module (needs Qt 6 Widgets, PrintSupport and QScintilla)" ${_gui_found})
if(NOT ZOTA_GUI)
  message(STATUS "GUI module not built (ZOTA_GUI is OFF)")
  return()
endif()
if(NOT _gui_found)
  message(FATAL_ERROR "ZOTA_GUI needs Qt 6 Widgets and PrintSupport and qscintilla2_qt6")
endif()
get_target_property(_qt_include Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintillabase.h HINTS ${_qt_include}
  PATH_SUFFIXES qt6)
if(NOT QSCINTILLA_INCLUDE_DIR)
  message(FATAL_ERROR "ZOTA_GUI: Qsci/qsciscintillabase.h not found")
endif()

# The menu bar's table is made from its readable source like the core's tables.
set(ZOTA_GEN_GUI ${ZOTA_GENERATED_DIR}/gui/framework)
add_custom_command(
  OUTPUT ${ZOTA_GEN_GUI}/menu_codes.h ${ZOTA_GEN_GUI}/menu_table_data.cpp
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_menu_table.py
          ${CMAKE_SOURCE_DIR}/gui/framework/menus.tbl ${ZOTA_GENERATED_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_menu_table.py ${CMAKE_SOURCE_DIR}/tools/table_source.py
          ${CMAKE_SOURCE_DIR}/gui/framework/menus.tbl
  COMMENT "Making the menu tables")

# The dialogs' item numbers by name, from the forms that number the items, and the forms'
# registry from the same glob.
file(GLOB ZOTA_DIALOG_FORMS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/gui/dialogs/layouts/*.ui)
add_custom_command(
  OUTPUT ${ZOTA_GENERATED_DIR}/gui/dialogs/dialog_items.h
         ${ZOTA_GENERATED_DIR}/gui/dialogs/dialog_layouts.cpp
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_dialog_items.py
          ${ZOTA_GENERATED_DIR} ${ZOTA_DIALOG_FORMS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_dialog_items.py ${CMAKE_SOURCE_DIR}/tools/table_source.py
          ${ZOTA_DIALOG_FORMS}
  COMMENT "Making the dialogs' item numbers")
add_custom_target(zota_dialog_items DEPENDS ${ZOTA_GENERATED_DIR}/gui/dialogs/dialog_items.h)

# zota_gui_archive(NAME DIRS ...): a position-independent archive of the folders' sources,
# compiled against the core's headers but linked with nothing of it.
function(zota_gui_archive name)
  cmake_parse_arguments(GUI "" "" "DIRS;SOURCES" ${ARGN})
  set(sources ${GUI_SOURCES})
  set(forms_dirs "")
  foreach(dir ${GUI_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
    # Dialog layouts are Qt Designer forms, compiled by uic beside the sources that use them.
    file(GLOB_RECURSE forms CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.ui)
    list(APPEND sources ${forms})
    foreach(form ${forms})
      get_filename_component(form_dir ${form} DIRECTORY)
      list(APPEND forms_dirs ${form_dir})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES forms_dirs)
  # The module's entry is the module's own.
  list(FILTER sources EXCLUDE REGEX "/gui/shell/gui_main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC ON AUTOUIC ON
    AUTOUIC_SEARCH_PATHS "${forms_dirs}")
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${ZOTA_GENERATED_DIR})
  target_include_directories(${name} SYSTEM PUBLIC ${QSCINTILLA_INCLUDE_DIR})
  # Core headers the dialogs read (dates) name the JSON library's types; headers only, the
  # module still binds to zotapro's copy of the core.
  target_include_directories(${name} SYSTEM PUBLIC
    $<TARGET_PROPERTY:PkgConfig::JSONCPP,INTERFACE_INCLUDE_DIRECTORIES>)
  # The news feed's XML parser is a shared library of the system, not a part of the core.
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport ${QSCINTILLA_LIBRARY}
    PkgConfig::TINYXML2)
  add_dependencies(${name} zota_tables zota_dialog_items)
endfunction()

zota_gui_archive(zota_gui_frame
  DIRS gui/framework gui/platform gui/dialogs gui/views gui/graph_window gui/data_windows
  SOURCES ${ZOTA_GEN_GUI}/menu_table_data.cpp ${ZOTA_GENERATED_DIR}/gui/dialogs/dialog_layouts.cpp)
# The registry includes the headers uic makes of every form, which the build does not see
# before its first compile of it: an edited form recompiles it in the same build.
set_source_files_properties(${ZOTA_GENERATED_DIR}/gui/dialogs/dialog_layouts.cpp PROPERTIES
  OBJECT_DEPENDS "${ZOTA_DIALOG_FORMS}")
# The graph window draws with the devices' shared layout helpers, whose header names the
# drawing library's types (headers only; the helpers are the core's).
target_include_directories(zota_gui_frame SYSTEM PRIVATE
  $<TARGET_PROPERTY:PkgConfig::PANGOCAIRO,INTERFACE_INCLUDE_DIRECTORIES>)
zota_gui_archive(zota_gui_shell DIRS gui/shell gui/wizards gui/online)
zota_batch_test_sources(zota_gui_frame)
zota_batch_test_sources(zota_gui_shell)

# The module: both archives whole, Qt and QScintilla; the core's symbols stay undefined here
# and are bound to zotapro's (linked with --export-dynamic) when it is opened.
add_library(zota_gui MODULE ${CMAKE_SOURCE_DIR}/gui/shell/gui_main.cpp)
set_target_properties(zota_gui PROPERTIES PREFIX "lib" OUTPUT_NAME zota_gui
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/zota)
target_link_libraries(zota_gui PRIVATE
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,zota_gui_frame,zota_gui_shell>"
  Qt6::Widgets Qt6::PrintSupport ${QSCINTILLA_LIBRARY} PkgConfig::TINYXML2)
target_include_directories(zota_gui PRIVATE ${CMAKE_SOURCE_DIR} ${ZOTA_GENERATED_DIR})
install(TARGETS zota_gui LIBRARY DESTINATION lib/zota)

# Resources the GUI reads beside the message file: toolbar icons and their tips; the
# desktop entry and the program's icon for the desktop's menus.
file(GLOB _toolbar_icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/toolbar/*)
foreach(_icon ${_toolbar_icons})
  get_filename_component(_name ${_icon} NAME)
  configure_file(${_icon} ${ZOTA_RESOURCE_DIR}/toolbar/${_name} COPYONLY)
endforeach()
install(FILES ${_toolbar_icons} DESTINATION share/zota/toolbar)
install(FILES ${CMAKE_SOURCE_DIR}/share/applications/zotapro.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/share/icons/hicolor/scalable/apps/zotapro.svg
  DESTINATION share/icons/hicolor/scalable/apps)
# The file types the desktop entry opens, with their icons.
install(FILES ${CMAKE_SOURCE_DIR}/share/mime/packages/zotapro.xml DESTINATION share/mime/packages)
file(GLOB _mime_icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/share/icons/hicolor/scalable/mimetypes/*.svg)
install(FILES ${_mime_icons} DESTINATION share/icons/hicolor/scalable/mimetypes)


# The data-file editor, zotadata: a program of its own over the desktop's framework and
# floors 1-4, with its own menu bar (no interpreter, so none of floors 5-7).
include(cmake/zotadata.cmake)
