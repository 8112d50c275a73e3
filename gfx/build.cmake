# The window icon and every sample file of the mixer's table are made by our
# own generators into the data directory at build time.
add_executable(genicon ${CMAKE_SOURCE_DIR}/tools/gendata/genicon.cpp)
add_executable(gensound ${CMAKE_SOURCE_DIR}/tools/gendata/gensound.cpp)
# The archive writer is shared by every generator of a sprite archive, the
# drawing kit and the picture writer by every generator of art.
add_library(trswriter STATIC ${CMAKE_SOURCE_DIR}/tools/gendata/trswriter.cpp
  ${CMAKE_SOURCE_DIR}/tools/gendata/paint.cpp ${CMAKE_SOURCE_DIR}/tools/gendata/tgawriter.cpp
  ${CMAKE_SOURCE_DIR}/tools/gendata/v3fwriter.cpp)
target_include_directories(trswriter PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(trswriter PRIVATE -O2)
add_executable(genmapstuff ${CMAKE_SOURCE_DIR}/tools/gendata/genmapstuff.cpp)
target_link_libraries(genmapstuff PRIVATE trswriter)
add_executable(genpictures ${CMAKE_SOURCE_DIR}/tools/gendata/genpictures.cpp)
target_link_libraries(genpictures PRIVATE trswriter)
add_executable(genmisc ${CMAKE_SOURCE_DIR}/tools/gendata/genmisc.cpp)
target_link_libraries(genmisc PRIVATE trswriter)
add_executable(genmodels ${CMAKE_SOURCE_DIR}/tools/gendata/genmodels.cpp)
target_link_libraries(genmodels PRIVATE trswriter)
foreach(tool genicon gensound genmapstuff genpictures genmisc genmodels)
  target_compile_options(${tool} PRIVATE -O2)
  target_link_libraries(${tool} PRIVATE m)
endforeach()

add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/horror_32x32.bmp
  COMMAND genicon ${SOV3_DATA_DIR}/horror_32x32.bmp
  DEPENDS genicon
  COMMENT "Drawing the window icon")

# One stamp stands for the whole sample directory.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/gensound.stamp
  COMMAND gensound ${SOV3_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/gensound.stamp
  DEPENDS gensound
  COMMENT "Synthesising sounds and music")

add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/mapstuff.trs
  COMMAND genmapstuff ${SOV3_DATA_DIR}/mapstuff.trs
  DEPENDS genmapstuff
  COMMENT "Drawing the random maps' decoration sprites")

set(SOV3_PICTURES skybox1 dustsky1 poisonsky1 background1 tile expl_white mapbg guiborder2 guiborder1 guihead
  guibar guihbar guiborderthin)
list(TRANSFORM SOV3_PICTURES PREPEND ${SOV3_DATA_DIR}/)
list(TRANSFORM SOV3_PICTURES APPEND .tga)
file(MAKE_DIRECTORY ${SOV3_DATA_DIR}/maps)
add_custom_command(
  OUTPUT ${SOV3_PICTURES} ${SOV3_DATA_DIR}/maps/eye.tga
  COMMAND genpictures ${SOV3_DATA_DIR}
  DEPENDS genpictures
  COMMENT "Painting the skies, the backgrounds and the GUI's borders")

add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/misc.trs ${SOV3_DATA_DIR}/misc2.trs ${SOV3_DATA_DIR}/res.trs
  COMMAND genmisc ${SOV3_DATA_DIR}
  DEPENDS genmisc
  COMMENT "Drawing the GUI's and the map's icons")

add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/sov3mod.v3f ${SOV3_DATA_DIR}/trees.v3f
  COMMAND genmodels ${SOV3_DATA_DIR}
  DEPENDS genmodels
  COMMENT "Building the models and the vegetation")

add_custom_target(gfxdata ALL DEPENDS ${SOV3_DATA_DIR}/sov3mod.v3f ${SOV3_DATA_DIR}/trees.v3f ${SOV3_DATA_DIR}/horror_32x32.bmp ${CMAKE_BINARY_DIR}/gensound.stamp
  ${SOV3_DATA_DIR}/mapstuff.trs ${SOV3_PICTURES} ${SOV3_DATA_DIR}/maps/eye.tga ${SOV3_DATA_DIR}/misc.trs
  ${SOV3_DATA_DIR}/misc2.trs ${SOV3_DATA_DIR}/res.trs)
add_dependencies(sov3game gfxdata)

# The unit sprites, the flags and the item pictures are drawn from the
# built-in content, so their generator links the game (and comes after it,
# not before).
add_executable(genarmy ${CMAKE_SOURCE_DIR}/tools/gendata/genarmy.cpp $<TARGET_OBJECTS:sov3game>)
target_include_directories(genarmy PRIVATE ${CMAKE_SOURCE_DIR} ${SDL_INCLUDE_DIR})
target_link_libraries(genarmy PRIVATE trswriter ${GAME_LIBS})
set(SOV3_ARMY army army2 army3 army4 army5 army6 army7 army8 army9 army10 army11 army12 flag item build)
list(TRANSFORM SOV3_ARMY PREPEND ${SOV3_DATA_DIR}/)
list(TRANSFORM SOV3_ARMY APPEND .trs)
add_custom_command(
  OUTPUT ${SOV3_ARMY}
  COMMAND genarmy ${SOV3_DATA_DIR}
  DEPENDS genarmy
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Drawing the unit sprites, the flags and the items")
add_custom_target(armydata ALL DEPENDS ${SOV3_ARMY})
# The missiles, impacts and status icons of battles, by what the content names.
add_executable(genblast ${CMAKE_SOURCE_DIR}/tools/gendata/genblast.cpp $<TARGET_OBJECTS:sov3game>)
target_include_directories(genblast PRIVATE ${CMAKE_SOURCE_DIR} ${SDL_INCLUDE_DIR})
target_link_libraries(genblast PRIVATE trswriter ${GAME_LIBS})
add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/blast.trs
  COMMAND genblast ${SOV3_DATA_DIR}/blast.trs
  DEPENDS genblast
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Drawing the missiles, impacts and status icons of battles")
add_custom_target(blastdata ALL DEPENDS ${SOV3_DATA_DIR}/blast.trs)
set(gfx_TEST_DEPENDS armydata blastdata)
# The graphics tests write their own small archives and pictures.
list(APPEND gfx_TEST_HELPERS ${CMAKE_SOURCE_DIR}/tools/gendata/trswriter.cpp
  ${CMAKE_SOURCE_DIR}/tools/gendata/tgawriter.cpp)

# The font is rasterised from DejaVu Sans with FreeType at build time; the
# program itself never links FreeType.
find_package(Freetype)
if(NOT FREETYPE_FOUND)
  message(FATAL_ERROR "FreeType was not found: the font generator needs the Debian package libfreetype-dev "
    "(tools/install-deps installs it)")
endif()
find_file(SOV3_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF
  /usr/share/fonts/dejavu /usr/local/share/fonts NO_DEFAULT_PATH)
if(NOT SOV3_FONT_FILE)
  message(FATAL_ERROR "DejaVuSans.ttf was not found: the font generator needs the Debian package "
    "fonts-dejavu-core (tools/install-deps installs it)")
endif()
add_executable(genfont ${CMAKE_SOURCE_DIR}/tools/gendata/genfont.cpp)
target_link_libraries(genfont PRIVATE trswriter Freetype::Freetype m)
target_compile_options(genfont PRIVATE -O2)
set(SOV3_FONT_ADVANCES ${CMAKE_BINARY_DIR}/gen/fontadvances.txt)
add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/smallfont.trs ${SOV3_FONT_ADVANCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/gen
  COMMAND genfont ${SOV3_FONT_FILE} ${SOV3_DATA_DIR}/smallfont.trs ${SOV3_FONT_ADVANCES}
  DEPENDS genfont ${SOV3_FONT_FILE}
  COMMENT "Rasterising the font")
add_custom_target(fontdata ALL DEPENDS ${SOV3_DATA_DIR}/smallfont.trs)
add_dependencies(gfxdata fontdata)
set(gfx_TEST_DEFINITIONS SOV3_FONT_ADVANCES="${SOV3_FONT_ADVANCES}")

# The screen-test support (a scripted program run, an in-process window with
# a script, shots and dumps read back) goes into every test binary.
foreach(sub ${SUBSYSTEMS})
  list(APPEND ${sub}_TEST_HELPERS ${CMAKE_SOURCE_DIR}/gfx/tests/support/screentest.cpp)
endforeach()
