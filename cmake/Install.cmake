# `cmake --install build --prefix DIR` gives a game that runs from DIR: the executable in bin/, its baked assets in
# share/sorvanta/ (where it looks beside its bin/ folder), a desktop entry and an icon, and the licences of the
# libraries compiled into it. The executable is stripped: players need no debug information.
include(GNUInstallDirs)
install(TARGETS sorvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/sorvanta\")")
install(DIRECTORY ${SORVANTA_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sorvanta)
install(FILES packaging/sorvanta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/sorvanta.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Header-only libraries are part of the executable and the country flags are baked into a bundle; the others stay the
# system's shared libraries and fonts.
foreach(package libstb-dev libtinygltf-dev nlohmann-json3-dev libglm-dev iso-flags-png-320x240)
    if(EXISTS /usr/share/doc/${package}/copyright)
        install(FILES /usr/share/doc/${package}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}/licences
                RENAME ${package}.copyright)
    endif()
endforeach()
install(FILES packaging/LICENCES.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
