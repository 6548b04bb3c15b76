# The German installer Schallwandel-<version>-setup.exe, made by CPack's NSIS generator from
# the same files as the zip, with this folder's NSIS.template.in in place of CMake's script.
include(${CMAKE_CURRENT_LIST_DIR}/identity.cmake)
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_PACKAGE_VENDOR ${SCHALLWANDEL_VENDOR})
set(CPACK_SCHALLWANDEL_COPYRIGHT ${SCHALLWANDEL_COPYRIGHT})
set(CPACK_SCHALLWANDEL_DESCRIPTION ${SCHALLWANDEL_DESCRIPTION})
set(CPACK_NSIS_PACKAGE_NAME Schallwandel)
set(CPACK_NSIS_DISPLAY_NAME Schallwandel)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Schallwandel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Schallwandel)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN Schallwandel.exe)
set(CPACK_NSIS_INSTALLED_ICON_NAME Schallwandel.exe)
set(CPACK_NSIS_MUI_ICON ${SCHALLWANDEL_ICON})
set(CPACK_NSIS_MUI_UNIICON ${SCHALLWANDEL_ICON})
set(CPACK_NSIS_URL_INFO_ABOUT ${SCHALLWANDEL_WEB_URL})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")

# CPack packs the portable folder as it is, so that the installer installs exactly what the
# zip holds; it installs no project of its own, which would build the whole tree again.
set(CPACK_GENERATOR NSIS)
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES ${SCHALLWANDEL_WINDOWS_FOLDER} .)
set(setupName Schallwandel-${PROJECT_VERSION}-setup)
set(CPACK_PACKAGE_FILE_NAME ${setupName})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)

set(SCHALLWANDEL_WINDOWS_SETUP ${CMAKE_BINARY_DIR}/${setupName}.exe CACHE INTERNAL "The installer")
add_custom_command(
    OUTPUT ${SCHALLWANDEL_WINDOWS_SETUP}
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
    DEPENDS ${SCHALLWANDEL_WINDOWS_ZIP} ${CMAKE_BINARY_DIR}/CPackConfig.cmake
            ${CMAKE_CURRENT_LIST_DIR}/NSIS.template.in ${SCHALLWANDEL_ICON} ${CPACK_RESOURCE_FILE_LICENSE}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Making ${setupName}.exe"
    VERBATIM)
add_custom_target(windows_installer ALL DEPENDS ${SCHALLWANDEL_WINDOWS_SETUP})
# After the zip's target, so that the two never pack the folder at once.
add_dependencies(windows_installer windows_zip)
