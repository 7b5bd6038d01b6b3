# Build speed. Thin archives keep the libraries' archives from copying every object file again after a one-file
# change, and gold links the game and the test programs in about half the time of the default linker. (lld is
# faster still, but it loads archive members in another order, which the game's libraries do not yet survive.)
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=gold" SORVANTA_HAS_GOLD)
if(SORVANTA_HAS_GOLD AND NOT SORVANTA_FUZZ)
    add_link_options(-fuse-ld=gold)
endif()
if(CMAKE_AR MATCHES "(^|/)(gcc-)?ar(-[0-9]+)?$")
    set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_C_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endif()
