# Assets are text sources under assets/; the game reads them from the build's share folder, next to bin/.
# Baked outputs (bundles) are produced by tools/bake once it has sources to bake.
set(SORVANTA_ASSET_DIR ${CMAKE_BINARY_DIR}/share/sorvanta)
add_custom_target(sorvanta_assets ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SORVANTA_ASSET_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${SORVANTA_ASSET_DIR}
    COMMENT "Copying assets")
add_dependencies(sorvanta sorvanta_assets)
