# Command-line tools built beside the game.

# sorvanta-ghost-copy IN OUT: reads a ghost recording and writes it again (cross-checks with other serialisers).
add_executable(sorvanta-ghost-copy tools/ghostcopy/GhostCopy.cpp)
target_link_libraries(sorvanta-ghost-copy PRIVATE sorvanta_game)
sorvanta_set_warnings(sorvanta-ghost-copy)

# sorvanta-save-kill DATA_FOLDER: kills a saving process at random moments and checks the save left behind.
add_executable(sorvanta-save-kill tools/savekill/SaveKill.cpp)
target_link_libraries(sorvanta-save-kill PRIVATE sorvanta_game)
sorvanta_set_warnings(sorvanta-save-kill)
if(SORVANTA_TESTS)
    add_test(NAME tools.save-kill COMMAND sorvanta-save-kill --kills 150 --seed 7
                                          ${CMAKE_BINARY_DIR}/save-kill-data)
endif()

# sorvanta-bench: frame times of a race at each quality level, in full-screen passes of the same machine.
add_executable(sorvanta-bench tools/bench/Bench.cpp tools/bench/BenchFigures.cpp tools/bench/MenuBench.cpp
                              tools/bench/MenuCensus.cpp)
target_link_libraries(sorvanta-bench PRIVATE sorvanta_game)
sorvanta_set_warnings(sorvanta-bench)
add_dependencies(sorvanta-bench sorvanta_assets)

# sorvanta-tools SCENE: the developer tools and test scenes, each started by name; with no name it lists them.
add_executable(sorvanta-tools tools/devtools/DevTools.cpp)
target_link_libraries(sorvanta-tools PRIVATE sorvanta_game)
sorvanta_set_warnings(sorvanta-tools)
add_dependencies(sorvanta-tools sorvanta_assets)
if(SORVANTA_TESTS)
    add_test(NAME devtools.tools-lists-its-scenes COMMAND sorvanta-tools)
    set_tests_properties(devtools.tools-lists-its-scenes PROPERTIES PASS_REGULAR_EXPRESSION "TestLeague")
    add_test(NAME devtools.tools-refuses-an-unknown-scene COMMAND sorvanta-tools NoSuchScene)
    set_tests_properties(devtools.tools-refuses-an-unknown-scene PROPERTIES WILL_FAIL TRUE)
    # Every scene's own run is a test of tests/devtools; this one goes through the executable.
    add_test(NAME devtools.tools-runs-a-scene
             COMMAND sorvanta-tools TestLeague --check --data ${CMAKE_BINARY_DIR}/tools-data/TestLeague)
    set_tests_properties(devtools.tools-runs-a-scene PROPERTIES ENVIRONMENT
                         "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=2;MESA_SHADER_CACHE_DIR=${CMAKE_BINARY_DIR}/shader-cache")
endif()
