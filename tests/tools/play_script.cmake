# tools/play.sh on a machine without a display stops at once and says why.
add_test(NAME tools.play_without_display
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play_without_display.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(tools.play_without_display PROPERTIES TIMEOUT 60)
