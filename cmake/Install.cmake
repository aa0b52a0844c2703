# Install rules: the programs, the shipped content, and a desktop entry with the game's icon.
# The top-level CMakeLists.txt includes this after the programs are defined.
include(GNUInstallDirs)

set(TG_CONTENT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tollgrove/content)

# The game finds its content beside its executable (../share/tollgrove/content) first, so an
# installed tree still works after it is moved; this is where this build's prefix puts it.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/game/app/GameApp.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS TG_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}")

install(TARGETS tollgrove RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program tollgrove-levels tollgrove-designer tollgrove-backend)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# Everything the game reads at run time; the art's drawing tools stay in the source tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${TG_CONTENT_INSTALL_DIR}
        REGEX "/art/tools(/.*)?$" EXCLUDE)

# The desktop entry names the installed program by its full path: the prefix need not be on
# PATH for a menu to start the game.
set(TG_DESKTOP_FILE ${CMAKE_BINARY_DIR}/tollgrove.desktop)
file(WRITE ${TG_DESKTOP_FILE}
"[Desktop Entry]
Type=Application
Version=1.0
Name=Tollgrove
GenericName=Logic puzzle
Comment=Draw one clean road from the start to the end
Exec=${CMAKE_INSTALL_FULL_BINDIR}/tollgrove
Icon=tollgrove
Terminal=false
Categories=Game;LogicGame;
Keywords=puzzle;logic;road;
")
install(FILES ${TG_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/content/art/icon/tollgrove.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The back end as a system service: its unit (reading /etc/tollgrove/backend.conf) and an
# example of that file. Like the desktop entry, the unit names the program under the prefix
# this build was configured with.
if(TARGET tollgrove-backend)
    set(TG_BACKEND_CONFIG ${CMAKE_INSTALL_FULL_SYSCONFDIR}/tollgrove/backend.conf)
    configure_file(${CMAKE_SOURCE_DIR}/apps/backend/tollgrove-backend.service.in
                   ${CMAKE_BINARY_DIR}/tollgrove-backend.service @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/tollgrove-backend.service
            DESTINATION lib/systemd/system)
    install(FILES ${CMAKE_SOURCE_DIR}/apps/backend/backend.conf.example
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tollgrove)
endif()
