# Extra compile options for the game's own libraries (engine, game, app, view) and not for
# the tests: the sanitizers' build optimises them a little (-O1), so that the soak's
# thousand loads of the gameplay scene take minutes, while the tests stay as written.
set(TRAILBOUND_LIBRARY_OPTIONS "" CACHE STRING "Compile options for the engine, game, app and view libraries")
add_library(trailbound_library_options INTERFACE)
separate_arguments(trailbound_library_option_list UNIX_COMMAND "${TRAILBOUND_LIBRARY_OPTIONS}")
target_compile_options(trailbound_library_options INTERFACE ${trailbound_library_option_list})
