# Plays every golden run through pelzak-sim and compares what it left with the recorded digests.
#
# A run is runs/NAME.txt (a script) with runs/NAME.ini, the game folder's settings file at the
# start (a run without one starts in a folder without it), or runs/NAME.pzr (a replay, which
# brings its own settings file). Each run gives one line per output in
# the digest file: the exit status, and the SHA-256 of the trace, of the screen's pixels, of the
# sound, of the text screen and of the settings file that the run left.
#
#   cmake -DSIM=... -DPIXELS=... -DBGI=... -DRUNS=... -DDIGESTS=... -DWORK=... -DBLESS_COMMAND=...
#         [-DBLESS=ON] -P golden_runs.cmake
#
# With BLESS=ON it writes the digest file from this build's outputs instead of comparing.

cmake_minimum_required(VERSION 3.25)

foreach(input SIM PIXELS BGI RUNS DIGESTS WORK)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "golden runs: ${input} is not set")
    endif()
endforeach()

# digest_of(VAR FILE): the file's SHA-256, or "absent".
function(digest_of var file)
    if(EXISTS "${file}")
        file(SHA256 "${file}" digest)
    else()
        set(digest absent)
    endif()
    set(${var} ${digest} PARENT_SCOPE)
endfunction()

file(GLOB scripts RELATIVE "${RUNS}" "${RUNS}/*.txt" "${RUNS}/*.pzr")
list(SORT scripts)
set(actual "")
foreach(script ${scripts})
    string(REGEX REPLACE "\\.(txt|pzr)$" "" run "${script}")
    # A replay plays on a copy of the folder; the settings file it left is asked for by name.
    if(script MATCHES "\\.pzr$")
        set(input_flag --replay)
        set(settings_flag --settings-out pelzak.ini)
    else()
        set(input_flag --script)
        set(settings_flag "")
    endif()
    set(folder "${WORK}/${run}")
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${BGI}" "${folder}/EGAVGA.BGI")
    if(EXISTS "${RUNS}/${run}.ini")
        file(COPY_FILE "${RUNS}/${run}.ini" "${folder}/pelzak.ini")
    endif()
    execute_process(
        COMMAND "${SIM}" ${input_flag} "${RUNS}/${script}" --trace trace.txt --screen screen.png
                --audio sound.wav ${settings_flag}
        WORKING_DIRECTORY "${folder}"
        OUTPUT_FILE "${folder}/text.txt"
        ERROR_FILE "${folder}/errors.txt"
        RESULT_VARIABLE status)
    if(EXISTS "${folder}/screen.png")
        execute_process(COMMAND "${PIXELS}" screen.png screen.rgb WORKING_DIRECTORY "${folder}")
    endif()
    digest_of(trace "${folder}/trace.txt")
    digest_of(screen "${folder}/screen.rgb")
    digest_of(sound "${folder}/sound.wav")
    digest_of(text "${folder}/text.txt")
    digest_of(ini "${folder}/pelzak.ini")
    string(APPEND actual "${run} status ${status}\n" "${run} trace ${trace}\n"
           "${run} screen ${screen}\n" "${run} sound ${sound}\n" "${run} text ${text}\n"
           "${run} settings ${ini}\n")
endforeach()

if(BLESS)
    file(WRITE "${DIGESTS}"
         "# What each golden run left: run, output, exit status or SHA-256 (screen: its RGB pixels).\n"
         "${actual}")
    message(STATUS "golden runs: wrote ${DIGESTS}")
    return()
endif()

# "RUN OUTPUT" -> value, for both sides.
function(read_lines var text)
    string(REPLACE "\n" ";" lines "${text}")
    set(keys "")
    foreach(line ${lines})
        if(line MATCHES "^([^# ][^ ]*) ([^ ]+) ([^ ]+)$")
            set(key "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
            list(APPEND keys "${key}")
            set(value_${CMAKE_MATCH_1}_${CMAKE_MATCH_2} "${CMAKE_MATCH_3}" PARENT_SCOPE)
        endif()
    endforeach()
    set(${var} ${keys} PARENT_SCOPE)
endfunction()

file(READ "${DIGESTS}" recorded)
read_lines(expected_keys "${recorded}")
foreach(key ${expected_keys})
    string(REPLACE " " "_" id "${key}")
    set(expected_${id} "${value_${id}}")
endforeach()
read_lines(actual_keys "${actual}")

set(mismatches 0)
foreach(key ${actual_keys})
    string(REPLACE " " "_" id "${key}")
    if(NOT DEFINED expected_${id})
        message("golden: ${key}: no digest recorded (got ${value_${id}})")
        math(EXPR mismatches "${mismatches} + 1")
    elseif(NOT expected_${id} STREQUAL value_${id})
        message("golden: ${key}: expected ${expected_${id}}, got ${value_${id}}")
        math(EXPR mismatches "${mismatches} + 1")
    endif()
endforeach()
foreach(key ${expected_keys})
    if(NOT key IN_LIST actual_keys)
        message("golden: ${key}: recorded, but the run is gone")
        math(EXPR mismatches "${mismatches} + 1")
    endif()
endforeach()

if(mismatches GREATER 0)
    message("golden: the outputs are in ${WORK}")
    message("golden: if the change of behaviour is meant, record the new outputs with: "
            "${BLESS_COMMAND}")
    message(FATAL_ERROR "golden: ${mismatches} output(s) differ from the recorded digests")
endif()
list(LENGTH scripts runs)
message(STATUS "golden: ${runs} runs as recorded")
