# Command-line tools built beside the game.

# sorvanta-ghost-copy IN OUT: reads a ghost recording and writes it again (cross-checks with other serialisers).
add_executable(sorvanta-ghost-copy tools/ghostcopy/GhostCopy.cpp)
target_link_libraries(sorvanta-ghost-copy PRIVATE sorvanta_game)
sorvanta_set_warnings(sorvanta-ghost-copy)

# A coverage-guided fuzzer of the ghost reader, for clang builds with -DSORVANTA_FUZZ=ON. It builds the reader's
# own sources with the fuzzer and sanitisers, apart from the game's libraries.
option(SORVANTA_FUZZ "Build the ghost reader's fuzzer (clang only)" OFF)
if(SORVANTA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "SORVANTA_FUZZ needs clang")
    endif()
    add_executable(sorvanta-ghost-fuzz tools/ghostcopy/GhostFuzz.cpp
        src/race/ghosts/GhostStreamReader.cpp src/race/ghosts/GhostStreamWriter.cpp src/race/ghosts/Gzip.cpp
        src/race/ghosts/RaceRecord.cpp src/engine/math/Maths.cpp)
    target_include_directories(sorvanta-ghost-fuzz PRIVATE src)
    target_link_libraries(sorvanta-ghost-fuzz PRIVATE ZLIB::ZLIB fmt::fmt glm::glm)
    target_compile_definitions(sorvanta-ghost-fuzz PRIVATE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
    target_compile_options(sorvanta-ghost-fuzz PRIVATE -fsanitize=fuzzer,address,undefined -g)
    target_link_options(sorvanta-ghost-fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
