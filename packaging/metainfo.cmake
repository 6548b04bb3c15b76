# Writes the AppStream metadata from its template. The homepage and the screenshots are
# links under the project's web address; without one they are left out, so that no
# software centre is sent to a placeholder.
# The build includes this file; run on its own it writes one file:
#   cmake -DOUTPUT=file -DVERSION=1.0.0 [-DWEB_URL=https://…] -P metainfo.cmake

# Writes the metadata for `version` to `output`, with the web elements when `webUrl` is set.
function(schallwandel_write_metainfo output version webUrl)
    set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(PROJECT_VERSION ${version})
    set(SCHALLWANDEL_WEB_URL ${webUrl})
    set(webElements "")
    if(webUrl)
        file(READ ${dir}/de.zelkamor.schallwandel.web.xml.in webElements)
        string(STRIP "${webElements}" webElements)
        string(CONFIGURE "  ${webElements}" webElements @ONLY)
    endif()
    if(NOT CMAKE_SCRIPT_MODE_FILE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/de.zelkamor.schallwandel.web.xml.in)
    endif()
    configure_file(${dir}/de.zelkamor.schallwandel.metainfo.xml.in ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    schallwandel_write_metainfo(${OUTPUT} ${VERSION} "${WEB_URL}")
endif()
