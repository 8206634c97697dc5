# Command-line behaviour of the programs.
add_test(NAME tools.qvdata.help COMMAND qvdata --help)
set_tests_properties(tools.qvdata.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: qvdata COMMAND")
add_test(NAME tools.qvdata.unknown_command COMMAND qvdata no-such-command)
set_tests_properties(tools.qvdata.unknown_command PROPERTIES WILL_FAIL TRUE)
add_test(NAME tools.quorvan.headless_exits_cleanly COMMAND quorvan --headless)
