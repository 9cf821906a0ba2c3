# The game's areas, from the bottom: settings; screen (drawing that the screens share); highscore
# and options; game; shell on top. Each is a folder src/AREA with a library pelzak_area_AREA and
# may hold tests in tests/AREA. The build, the tests and the layer check all read this one list.
set(PELZAK_GAME_AREAS settings screen highscore options game shell)
