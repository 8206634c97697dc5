# The include-order checker on small trees it writes for itself: both kinds of
# include, ".." in paths, every source suffix, and which folders it passes over.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME tools.check_includes_self_test
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_includes.py --self-test)
  set_tests_properties(tools.check_includes_self_test PROPERTIES TIMEOUT 60)
endif()
