cmake_minimum_required(VERSION 3.25)

# Checks the libraries that the program and the application library need at
# load time (readelf -d): the program needs the engine and the five native
# plug-ins, never the application library, which the engine loads itself;
# the application library needs no plug-in.
# Arguments: -DHOST=<program> -DAPP=<libApp.so>

function(needed_libraries file out)
    execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "readelf -d ${file} failed")
    endif()
    string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" entries "${dynamic}")
    list(TRANSFORM entries REPLACE "Shared library: \\[([^]]+)\\]" "\\1")
    set(${out} ${entries} PARENT_SCOPE)
endfunction()

set(plugins
    libplugin_package_info.so libplugin_path_provider.so libplugin_shared_preferences.so
    libplugin_sqflite.so libplugin_url_launcher.so)

needed_libraries(${HOST} host_needs)
foreach(library libglyph_engine.so ${plugins})
    if(NOT library IN_LIST host_needs)
        message(FATAL_ERROR "glyphhound does not need ${library}; it needs: ${host_needs}")
    endif()
endforeach()
if("libApp.so" IN_LIST host_needs)
    message(FATAL_ERROR "glyphhound needs libApp.so, which only the engine may load")
endif()

needed_libraries(${APP} app_needs)
foreach(library ${plugins})
    if(library IN_LIST app_needs)
        message(FATAL_ERROR "libApp.so needs the plug-in ${library}")
    endif()
endforeach()
message(STATUS "glyphhound needs: ${host_needs}")
message(STATUS "libApp.so needs: ${app_needs}")
