# Build speed. Debian's lld links the game and the test programs in a fraction of the time of the default linker,
# and thin archives keep the libraries' archives from copying every object file again after a one-file change.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" SORVANTA_HAS_LLD)
if(SORVANTA_HAS_LLD)
    add_link_options(-fuse-ld=lld)
endif()
if(CMAKE_AR MATCHES "(^|/)(gcc-)?ar(-[0-9]+)?$")
    set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_C_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endif()
