# Assets are text sources under assets/. At build time the baker turns them into bundles in
# build/share/sorvanta/bundles/, and loose files (settings, shaders) are copied beside them.
set(SORVANTA_ASSET_DIR ${CMAKE_BINARY_DIR}/share/sorvanta)

# The build's own tools run in the build. Sanitized, they would fail it on the caches that the SVG and font
# libraries keep until exit; memory errors still stop them.
set(SORVANTA_TOOL_RUN)
if(SORVANTA_SANITIZE OR SORVANTA_FUZZ)
    set(SORVANTA_TOOL_RUN ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)
endif()

pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
add_executable(sorvanta-bake tools/bake/Bake.cpp)
target_link_libraries(sorvanta-bake PRIVATE PkgConfig::RSVG PkgConfig::LIBZIP nlohmann_json::nlohmann_json)
target_include_directories(sorvanta-bake SYSTEM PRIVATE /usr/include/stb)
sorvanta_set_warnings(sorvanta-bake)

# The car and wheel models as glTF, made from their sources by the modeller. The step depends on the model sources and
# on the modeller's own sources rather than on the tool's binary, so that an unrelated engine change relinks the tool
# without baking every model again; the tool is still built first.
add_executable(sorvanta-bake-models tools/bake/BakeModels.cpp)
target_link_libraries(sorvanta-bake-models PRIVATE sorvanta_modeller)
sorvanta_set_warnings(sorvanta-bake-models)
set(GENERATED_ASSET_DIR ${CMAKE_BINARY_DIR}/generated-assets)
set(MODELS_STAMP ${CMAKE_BINARY_DIR}/generated-assets.stamp)
file(GLOB_RECURSE MODEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/models/*)
file(GLOB_RECURSE MODELLER_CODE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/visuals/model/* ${CMAKE_SOURCE_DIR}/tools/bake/BakeModels.cpp
     ${CMAKE_SOURCE_DIR}/src/engine/assets/GltfModel.* ${CMAKE_SOURCE_DIR}/src/engine/render/Bitmap.*
     ${CMAKE_SOURCE_DIR}/src/engine/text/*)
add_custom_command(
    OUTPUT ${MODELS_STAMP}
    COMMAND ${SORVANTA_TOOL_RUN} $<TARGET_FILE:sorvanta-bake-models> ${CMAKE_SOURCE_DIR}/assets/models ${GENERATED_ASSET_DIR}/models
            ${MODELS_STAMP}
    DEPENDS ${MODEL_SOURCES} ${MODELLER_CODE}
    COMMENT "Baking the car and wheel models"
    VERBATIM)

# Track layouts are checked against the track rules before their bundle is made. Like the models, the check depends
# on the layouts and the track code rather than on the tool's binary, which relinks with every game change.
add_executable(sorvanta-trackcheck tools/bake/TrackCheck.cpp)
target_link_libraries(sorvanta-trackcheck PRIVATE sorvanta_game)
sorvanta_set_warnings(sorvanta-trackcheck)
set(TRACKS_STAMP ${CMAKE_BINARY_DIR}/tracks-checked.stamp)
file(GLOB_RECURSE TRACK_LAYOUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/tracks/*)
file(GLOB_RECURSE TRACK_CODE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/track/* ${CMAKE_SOURCE_DIR}/tools/bake/TrackCheck.cpp)
add_custom_command(
    OUTPUT ${TRACKS_STAMP}
    COMMAND ${SORVANTA_TOOL_RUN} $<TARGET_FILE:sorvanta-trackcheck> ${CMAKE_SOURCE_DIR}/assets/tracks
    COMMAND ${CMAKE_COMMAND} -E touch ${TRACKS_STAMP}
    DEPENDS ${TRACK_LAYOUTS} ${TRACK_CODE}
    COMMENT "Checking the track layouts"
    VERBATIM)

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
    string(JSON include GET ${BUNDLE_JSON} bundles ${i} include)
    # A bundle marked "store" is an on-demand pack: it ships in the store folder, not with the game's bundles.
    string(JSON store ERROR_VARIABLE no_store GET ${BUNDLE_JSON} bundles ${i} store)
    if(store STREQUAL "ON")
        set(out ${SORVANTA_ASSET_DIR}/store/${name}.bundle)
    else()
        set(out ${SORVANTA_ASSET_DIR}/bundles/${name}.bundle)
    endif()
    # Only the bundles that take models wait for the generated ones.
    set(generated_dir)
    set(generated_stamp)
    if(include MATCHES "\"models/")
        set(generated_dir ${GENERATED_ASSET_DIR})
        set(generated_stamp ${MODELS_STAMP})
    endif()
    set(checked)
    if(name STREQUAL "tracks")
        set(checked ${TRACKS_STAMP})
    endif()
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${SORVANTA_TOOL_RUN} $<TARGET_FILE:sorvanta-bake> ${CMAKE_SOURCE_DIR}/assets ${BUNDLE_MANIFEST} ${name} ${out}
                ${CMAKE_BINARY_DIR}/bake-${name}.d ${generated_dir}
        DEPENDS sorvanta-bake ${BUNDLE_MANIFEST} ${ALL_ASSET_SOURCES} ${generated_stamp} ${checked}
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
add_dependencies(sorvanta_assets sorvanta-bake-models sorvanta-trackcheck)
add_dependencies(sorvanta sorvanta_assets)
