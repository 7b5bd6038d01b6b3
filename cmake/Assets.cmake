# Assets are text sources under assets/. At build time the baker turns them into bundles in
# build/share/sorvanta/bundles/, and loose files (settings, shaders) are copied beside them.
set(SORVANTA_ASSET_DIR ${CMAKE_BINARY_DIR}/share/sorvanta)

pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
add_executable(sorvanta-bake tools/bake/Bake.cpp)
target_link_libraries(sorvanta-bake PRIVATE PkgConfig::RSVG PkgConfig::LIBZIP nlohmann_json::nlohmann_json)
target_include_directories(sorvanta-bake SYSTEM PRIVATE /usr/include/stb)
sorvanta_set_warnings(sorvanta-bake)

# Track layouts are checked against the track rules before their bundle is made.
add_executable(sorvanta-trackcheck tools/bake/TrackCheck.cpp)
target_link_libraries(sorvanta-trackcheck PRIVATE sorvanta_game)
sorvanta_set_warnings(sorvanta-trackcheck)

set(BUNDLE_MANIFEST ${CMAKE_SOURCE_DIR}/assets/bundles.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BUNDLE_MANIFEST})
file(READ ${BUNDLE_MANIFEST} BUNDLE_JSON)
string(JSON BUNDLE_COUNT LENGTH ${BUNDLE_JSON} bundles)
# Every source is a dependency of every bundle, so that a new file that a pattern matches is baked too; the
# depfile adds nothing then, but keeps the inputs visible.
file(GLOB_RECURSE ALL_ASSET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(BUNDLE_FILES)
math(EXPR LAST_BUNDLE "${BUNDLE_COUNT} - 1")
foreach(i RANGE ${LAST_BUNDLE})
    string(JSON name GET ${BUNDLE_JSON} bundles ${i} name)
    set(out ${SORVANTA_ASSET_DIR}/bundles/${name}.bundle)
    set(check)
    set(checkTool)
    if(name STREQUAL "tracks")
        set(check COMMAND sorvanta-trackcheck ${CMAKE_SOURCE_DIR}/assets/tracks)
        set(checkTool sorvanta-trackcheck)
    endif()
    add_custom_command(
        OUTPUT ${out}
        ${check}
        COMMAND sorvanta-bake ${CMAKE_SOURCE_DIR}/assets ${BUNDLE_MANIFEST} ${name} ${out}
                ${CMAKE_BINARY_DIR}/bake-${name}.d
        DEPENDS sorvanta-bake ${checkTool} ${BUNDLE_MANIFEST} ${ALL_ASSET_SOURCES}
        DEPFILE ${CMAKE_BINARY_DIR}/bake-${name}.d
        COMMENT "Baking bundle ${name}"
        VERBATIM)
    list(APPEND BUNDLE_FILES ${out})
endforeach()

# Loose files the game reads directly.
file(GLOB_RECURSE LOOSE_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/settings.json
     ${CMAKE_SOURCE_DIR}/assets/shaders/* ${CMAKE_SOURCE_DIR}/assets/sound/*
     ${CMAKE_SOURCE_DIR}/assets/data/* ${CMAKE_SOURCE_DIR}/assets/resources/*)
set(LOOSE_OUTPUTS)
foreach(src ${LOOSE_ASSETS})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${src})
    set(dst ${SORVANTA_ASSET_DIR}/${rel})
    add_custom_command(OUTPUT ${dst} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst} DEPENDS ${src}
                       VERBATIM)
    list(APPEND LOOSE_OUTPUTS ${dst})
endforeach()

add_custom_target(sorvanta_assets ALL DEPENDS ${BUNDLE_FILES} ${LOOSE_OUTPUTS})
add_dependencies(sorvanta sorvanta_assets)
