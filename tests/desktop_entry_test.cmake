cmake_minimum_required(VERSION 3.25)

# Installs the desktop component into a scratch prefix and checks what the
# desktop sees: a valid launcher entry that runs glyphhound under its name,
# and the scalable icon that the entry names.
# Arguments: -DBUILD_DIR=<build tree> -DPREFIX=<scratch directory>

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component desktop --prefix ${PREFIX}
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install of the desktop component failed")
endif()

set(entry ${PREFIX}/share/applications/glyphhound.desktop)
set(icon ${PREFIX}/share/icons/hicolor/scalable/apps/glyphhound.svg)
foreach(file ${entry} ${icon})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

execute_process(COMMAND desktop-file-validate ${entry} OUTPUT_VARIABLE problems ERROR_VARIABLE problems
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT problems STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${problems}")
endif()

file(STRINGS ${entry} lines)
foreach(expected "Name=Glyphhound for Flutter" "Exec=glyphhound" "Icon=glyphhound")
    if(NOT expected IN_LIST lines)
        message(FATAL_ERROR "${entry} lacks the line ${expected}")
    endif()
endforeach()

file(READ ${icon} svg)
if(NOT svg MATCHES "<svg[^>]* viewBox=\"0 0 128 128\"")
    message(FATAL_ERROR "${icon} is not a square SVG drawing")
endif()
