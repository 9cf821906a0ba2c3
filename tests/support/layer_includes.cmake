# Checks the headers that each layer's sources include: the game's areas only the C++ library's
# and never the PC's own side; the PC, the host kit, the runs and the OS helpers no host library
# (SDL, Xlib, Emscripten). One line per include that breaks the rule.
#   cmake -DSOURCE=<source folder> -P layer_includes.cmake

include(${SOURCE}/src/game_areas.cmake)
set(host_libraries "SDL[^ >\"]*|X11/|emscripten")
# Headers of the C library and POSIX that a game area must not reach.
set(system_headers "unistd|fcntl|signal|poll|dirent|termios|pwd|iconv|dlfcn|pthread|sys/")

set(faults 0)
function(check_files files pattern what)
    foreach(file ${files})
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${pattern})")
        foreach(line ${lines})
            file(RELATIVE_PATH name ${SOURCE} ${file})
            string(STRIP "${line}" line)
            message("layer includes: ${name}: ${line} (${what})")
            math(EXPR faults "${faults} + 1")
        endforeach()
    endforeach()
    set(faults ${faults} PARENT_SCOPE)
endfunction()

foreach(area ${PELZAK_GAME_AREAS})
    file(GLOB files ${SOURCE}/src/${area}/*.h ${SOURCE}/src/${area}/*.cpp)
    check_files("${files}" "${host_libraries}|${system_headers}"
                "the game includes only the C++ library and the layers below it")
    check_files("${files}" "pc/own/" "the PC's own side is not the game's")
endforeach()
foreach(layer pc pc/own host_kit runs os)
    file(GLOB files ${SOURCE}/src/${layer}/*.h ${SOURCE}/src/${layer}/*.cpp)
    check_files("${files}" "${host_libraries}" "only a host knows its library")
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "layer includes: ${faults} include(s) against the layers")
endif()
