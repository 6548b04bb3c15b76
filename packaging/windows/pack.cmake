cmake_minimum_required(VERSION 3.22)
# Fills the portable folder and zips it; run by the windows_zip target with the list of
# files for each of the folder's places (pack-files.cmake). The executable and DLLs are
# stripped.
include(${list})
file(REMOVE_RECURSE ${folder})
foreach(place top platforms styles translations docs)
    if(place STREQUAL "top")
        set(into ${folder})
    else()
        set(into ${folder}/${place})
    endif()
    file(MAKE_DIRECTORY ${into})
    foreach(file IN LISTS ${place})
        get_filename_component(name ${file} NAME)
        configure_file(${file} ${into}/${name} COPYONLY)
        if(name MATCHES "\\.(exe|dll)$")
            execute_process(COMMAND ${strip} --strip-unneeded ${into}/${name} COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endforeach()
endforeach()
file(MAKE_DIRECTORY ${folder}/licenses)
foreach(entry IN LISTS licenses)  # "source|name in the folder"
    string(REPLACE "|" ";" entry ${entry})
    list(GET entry 0 file)
    list(GET entry 1 name)
    configure_file(${file} ${folder}/licenses/${name} COPYONLY)
endforeach()

# One folder in the zip, its files in a fixed order with a fixed time, so that the same
# build gives the same zip.
get_filename_component(parent ${folder} DIRECTORY)
get_filename_component(base ${folder} NAME)
file(GLOB_RECURSE files RELATIVE ${parent} ${folder}/*)
list(SORT files)
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip --mtime=2024-01-01 ${files}
                WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
