# The layers of src/: one folder each, one target each, named after the folder. The native, phone
# and web builds all add them through the functions below, so each target's sources (every .cpp of
# its folder) and what it links are written here once. scripts/layers.py holds the same order for
# the include check and the diagram.

# The include lines against the layer table, before any layer compiles: a file that includes a
# header of a layer above its own (or of a sibling) fails the build. Without Python (a build of the
# game alone on a machine without it) the test layers.includes still checks them in make test.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND NOT TARGET vorda_layer_includes)
  add_custom_target(vorda_layer_includes
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-layers.py --quiet
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
endif()

# A layer from every .cpp of src/FOLDER, linking the layers given after KIND.
function(vorda_add_layer target folder kind)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(${target} ${kind} ${sources})
  target_link_libraries(${target} PUBLIC ${ARGN})
  if(TARGET vorda_layer_includes)
    add_dependencies(${target} vorda_layer_includes)
  endif()
endfunction()

# The layers every platform shares, from the ground up: the helpers, the engine without a backend,
# the headless runner, the GLES2 renderer, the level core (model, stroke rules, daily seasons), the
# game (MyGame, the scenes, what wires them) and the host calls as JSON lines.
#
# The game's folders (app, editor, play, ui) are object libraries gathered into vorda_game: MyGame
# rebuilds scenes on the way back and the scenes call MyGame, so their objects link as one archive;
# their includes still only point downwards (scripts/check-layers.py).
macro(vorda_add_shared_layers)
  vorda_add_layer(vorda_util util STATIC)
  target_include_directories(vorda_util PUBLIC ${CMAKE_SOURCE_DIR}/src)

  vorda_add_layer(vorda_engine engine STATIC vorda_util Threads::Threads)
  target_include_directories(vorda_engine SYSTEM PRIVATE ${VORDA_STB_INCLUDE_DIR})

  vorda_add_layer(vorda_engine_headless engine/headless STATIC vorda_engine)

  vorda_add_layer(vorda_engine_gles engine/gles STATIC vorda_engine ${VORDA_GLESV2_LIBRARY})
  if(VORDA_GLES2_INCLUDE_DIR)
    target_include_directories(vorda_engine_gles SYSTEM PUBLIC ${VORDA_GLES2_INCLUDE_DIR})
  endif()

  vorda_add_layer(vorda_level level STATIC vorda_engine)
  target_include_directories(vorda_level SYSTEM PUBLIC ${VORDA_RAPIDXML_INCLUDE_DIR})
  target_compile_definitions(vorda_level PUBLIC VORDA_DEFAULT_LEVEL_KEY="${VORDA_LEVEL_KEY}")
  vorda_add_layer(vorda_rules rules STATIC vorda_level)
  vorda_add_layer(vorda_daily daily STATIC vorda_rules)

  vorda_add_layer(vorda_app app OBJECT vorda_daily)
  target_compile_definitions(vorda_app PUBLIC VORDA_VERSION_STRING="${VORDA_VERSION_STRING}")
  vorda_add_layer(vorda_editor editor OBJECT vorda_app)
  vorda_add_layer(vorda_play play OBJECT vorda_editor)
  vorda_add_layer(vorda_ui ui OBJECT vorda_play)
  vorda_add_layer(vorda_game game STATIC vorda_ui vorda_play vorda_editor vorda_app)

  vorda_add_layer(vorda_host host STATIC vorda_game vorda_engine_headless)
endmacro()
