# Command-line behaviour of the programs. The game runs as a private copy in a
# folder of its own (tests/support/private_run.sh): its single-instance lock is
# keyed by its path, and a game started from the build folder must not meet it.
set(_private_run ${CMAKE_CURRENT_SOURCE_DIR}/support/private_run.sh)
add_test(NAME tools.qvdata.help COMMAND qvdata --help)
set_tests_properties(tools.qvdata.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: qvdata COMMAND")
add_test(NAME tools.qvdata.unknown_command COMMAND qvdata no-such-command)
set_tests_properties(tools.qvdata.unknown_command PROPERTIES WILL_FAIL TRUE)
add_test(NAME tools.quorvan.headless_exits_cleanly COMMAND sh ${_private_run} $<TARGET_FILE:quorvan> --headless)
# Without a display the window cannot be created: the error goes to standard
# error and the process ends with -1.
add_test(NAME tools.quorvan.no_display_exits_minus_one
         COMMAND sh -c "env -u DISPLAY -u WAYLAND_DISPLAY sh \"$1\" \"$2\"; test $? -eq 255" sh
                 ${_private_run} $<TARGET_FILE:quorvan>)
