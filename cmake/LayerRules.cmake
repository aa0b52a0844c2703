# The layers of the tree, lowest first, and which layers each may include. The libraries' include
# folders (cmake/Layers.cmake) and the include check (cmake/CheckLayers.cmake) both read this.
#
# A layer is a name, the paths it owns (folders end with "/", files are given by their stem, so
# "game/profile/Nrbf" owns Nrbf.h and Nrbf.cpp), and the layers below it that it may include.
# A source belongs to the first layer that owns a path it starts with, so a file is listed
# before the folder that holds it. apps/, tests/ and bench/ sit on top and are not checked.
set(TG_LAYERS puzzle save engine platform_headless platform_sdl protocol backend)

set(TG_LAYER_puzzle_OWNS puzzle/)
set(TG_LAYER_puzzle_USES)

# The save format: the NRBF reader and writer, the player record, the game-data string. No engine.
set(TG_LAYER_save_OWNS game/profile/Nrbf game/profile/PlayerData game/profile/GameDataString)
set(TG_LAYER_save_USES)

set(TG_LAYER_engine_OWNS engine/core/ engine/render/ engine/ui/ engine/input/ engine/audio/
                         engine/net/ engine/services/)
set(TG_LAYER_engine_USES)

set(TG_LAYER_platform_headless_OWNS engine/platform/headless/)
set(TG_LAYER_platform_headless_USES engine)
set(TG_LAYER_platform_sdl_OWNS engine/platform/sdl/)
set(TG_LAYER_platform_sdl_USES engine)

# The names the back end and its client share: header-only files of backend/ that the game may
# read without linking the back end. A file of backend/ whose name ends in "Protocol.h" or
# "ProtocolNames.h" is one.
set(TG_LAYER_protocol_OWNS)
set(TG_LAYER_protocol_USES)
set(TG_PROTOCOL_HEADER_REGEX "^backend/[A-Za-z]*Protocol(Names)?\\.h$")

set(TG_LAYER_backend_OWNS backend/)
set(TG_LAYER_backend_USES protocol)

# The game's folders, lowest first: each is a layer named game_<folder> that may use the layers
# below the game and every game folder listed before it (docs/architecture.md draws them).
set(TG_GAME_FOLDERS common content localisation profile rewards themes board generator menus
                    scenes app)
set(TG_GAME_BELOW save puzzle engine platform_headless protocol)
set(below ${TG_GAME_BELOW})
foreach(folder ${TG_GAME_FOLDERS})
    list(APPEND TG_LAYERS game_${folder})
    set(TG_LAYER_game_${folder}_OWNS game/${folder}/)
    set(TG_LAYER_game_${folder}_USES ${below})
    list(APPEND below game_${folder})
endforeach()
unset(below)

# Whatever else lies under game/ (a file at its top, a folder not in the order above) is in no
# layer of the game: the check refuses it until its folder takes a place in the order.
list(APPEND TG_LAYERS game)
set(TG_LAYER_game_OWNS game/)
set(TG_LAYER_game_USES)
