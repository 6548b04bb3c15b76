# The resources of Schallwandel.exe: its icon and its version information, from the
# project's version and the licence's copyright line.
include(${CMAKE_CURRENT_LIST_DIR}/identity.cmake)
set(resources ${CMAKE_CURRENT_BINARY_DIR}/schallwandel.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/schallwandel.rc.in ${resources} @ONLY)
target_sources(schallwandel PRIVATE ${resources})
# windres reads the icon, which CMake's scan of the resource script does not see.
set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS ${SCHALLWANDEL_ICON})
