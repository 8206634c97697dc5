# tools/play.sh on a machine without a display stops at once and says why.
add_test(NAME tools.play_without_display
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play_without_display.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(tools.play_without_display PROPERTIES TIMEOUT 60)

# tools/deps.sh waits for a package lock that another process holds, and says so.
add_test(NAME tools.deps_waits_for_the_package_lock
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/deps_lock_wait.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(tools.deps_waits_for_the_package_lock PROPERTIES TIMEOUT 300)
