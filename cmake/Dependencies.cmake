# Every library comes from the system (Debian 12 packages); nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(glm REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

# What engine headers may expose: maths, formatting and JSON only.
add_library(sorvanta_deps_public INTERFACE)
target_link_libraries(sorvanta_deps_public INTERFACE glm::glm fmt::fmt nlohmann_json::nlohmann_json Threads::Threads)
target_compile_definitions(sorvanta_deps_public INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Only the engine's .cpp files see these.
add_library(sorvanta_deps_private INTERFACE)
target_link_libraries(sorvanta_deps_private INTERFACE
    SDL2::SDL2 PkgConfig::GLES PkgConfig::BULLET Freetype::Freetype PkgConfig::HARFBUZZ PkgConfig::OPENAL
    PkgConfig::LIBZIP OpenSSL::Crypto OpenSSL::SSL ZLIB::ZLIB CURL::libcurl)
target_include_directories(sorvanta_deps_private SYSTEM INTERFACE /usr/include/stb)

# The game reaches cipher and compression for its save files and recordings.
add_library(sorvanta_deps_game INTERFACE)
target_link_libraries(sorvanta_deps_game INTERFACE OpenSSL::Crypto ZLIB::ZLIB)
