# Command-line behaviour of the programs.
add_test(NAME tools.qvdata.help COMMAND qvdata --help)
set_tests_properties(tools.qvdata.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: qvdata COMMAND")
add_test(NAME tools.qvdata.unknown_command COMMAND qvdata no-such-command)
set_tests_properties(tools.qvdata.unknown_command PROPERTIES WILL_FAIL TRUE)
add_test(NAME tools.quorvan.headless_exits_cleanly COMMAND quorvan --headless)
# Without a display the window cannot be created: the error goes to standard
# error and the process ends with -1.
add_test(NAME tools.quorvan.no_display_exits_minus_one
         COMMAND sh -c "cd \"$1\" && env -u DISPLAY -u WAYLAND_DISPLAY \"$2\"; test $? -eq 255" sh
                 ${CMAKE_CURRENT_BINARY_DIR} $<TARGET_FILE:quorvan>)
# The instance guard is per program path: no other copy may run meanwhile.
set_tests_properties(tools.quorvan.no_display_exits_minus_one PROPERTIES RUN_SERIAL TRUE)
