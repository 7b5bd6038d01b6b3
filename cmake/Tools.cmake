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
add_executable(sorvanta-bench tools/bench/Bench.cpp tools/bench/BenchFigures.cpp tools/bench/MenuBench.cpp)
target_link_libraries(sorvanta-bench PRIVATE sorvanta_game)
sorvanta_set_warnings(sorvanta-bench)
add_dependencies(sorvanta-bench sorvanta_assets)
