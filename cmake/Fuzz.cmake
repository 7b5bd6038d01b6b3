# Fuzz targets of the readers of outside input: saves, preferences, ghost recordings, rich text and the game
# server's replies. Each is one
# LLVMFuzzerTestOneInput in tests/fuzz/<Name>Fuzz.cpp with its seed corpus.
# - In a clang build with -DSORVANTA_FUZZ=ON (preset "fuzz"; scripts/fuzz runs one) they link with libFuzzer, and
#   the whole game is built with coverage and the sanitizers so that the fuzzer sees into it.
# - Otherwise each links with a replayer of its corpus and seeded variations of it: the CTest entries fuzz.<name>.
set(SORVANTA_FUZZ_TARGETS Save Preferences Ghost RichText ServerReplies)
set(FUZZ_CORPUS_Save ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/save)
set(FUZZ_CORPUS_Preferences ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/preferences)
set(FUZZ_CORPUS_Ghost ${CMAKE_SOURCE_DIR}/tests/race/ghosts/fixtures)
set(FUZZ_CORPUS_RichText ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/richtext)
set(FUZZ_CORPUS_ServerReplies ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/server)
# Seeded variations each fuzz.* test replays: the preferences store syncs every save to the disk and a save
# derives its key, so those take fewer.
set(FUZZ_RUNS_Save 600)
set(FUZZ_RUNS_Preferences 300)
set(FUZZ_RUNS_Ghost 3000)
set(FUZZ_RUNS_RichText 5000)
set(FUZZ_RUNS_ServerReplies 5000)

foreach(name ${SORVANTA_FUZZ_TARGETS})
    string(TOLOWER ${name} lower)
    if(SORVANTA_FUZZ)
        add_executable(sorvanta-fuzz-${lower} tests/fuzz/${name}Fuzz.cpp)
        target_link_libraries(sorvanta-fuzz-${lower} PRIVATE sorvanta_game)
        target_link_options(sorvanta-fuzz-${lower} PRIVATE -fsanitize=fuzzer)
        sorvanta_set_warnings(sorvanta-fuzz-${lower})
    elseif(SORVANTA_TESTS)
        add_executable(fuzz_${lower} tests/fuzz/${name}Fuzz.cpp tests/fuzz/FuzzReplay.cpp)
        target_link_libraries(fuzz_${lower} PRIVATE sorvanta_game)
        sorvanta_set_warnings(fuzz_${lower})
        add_dependencies(fuzz_${lower} sorvanta_assets)
        add_test(NAME fuzz.${lower} COMMAND fuzz_${lower} --runs ${FUZZ_RUNS_${name}} ${FUZZ_CORPUS_${name}})
    endif()
endforeach()
