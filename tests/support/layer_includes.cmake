# Checks the system headers that each layer's sources include: the game's areas only the C++
# library's, the platform's own folder no host library (SDL, Xlib, Emscripten). One line per
# include that breaks the rule.
#   cmake -DSOURCE=<source folder> -P layer_includes.cmake

set(game_areas shell settings screen game highscore options)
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

foreach(area ${game_areas})
    file(GLOB files ${SOURCE}/src/${area}/*.h ${SOURCE}/src/${area}/*.cpp)
    check_files("${files}" "${host_libraries}|${system_headers}"
                "the game includes only the C++ library and the layers below it")
endforeach()
file(GLOB files ${SOURCE}/src/platform/*.h ${SOURCE}/src/platform/*.cpp)
check_files("${files}" "${host_libraries}" "only a host knows its library")

if(faults GREATER 0)
    message(FATAL_ERROR "layer includes: ${faults} include(s) against the layers")
endif()
