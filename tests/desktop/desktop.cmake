# The real program on a real X display: started under Xvfb, its window found by
# title, a screenshot taken and checked, the close box answered.
find_package(X11 REQUIRED)
target_link_libraries(qv_test_desktop PRIVATE X11::X11 X11::Xtst)
find_program(QV_XVFB_RUN xvfb-run)
if(QV_XVFB_RUN)
  add_test(NAME desktop.smoke_under_xvfb
           COMMAND ${QV_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:qv_test_desktop>
                   --gtest_filter=DesktopSmoke.*)
  set_tests_properties(desktop.smoke_under_xvfb PROPERTIES
                       ENVIRONMENT "QV_TEST_PROGRAM_DIR=${PROJECT_BINARY_DIR};QV_SMOKE_DISPLAY=1;NO_AT_BRIDGE=1"
                       TIMEOUT 120 RUN_SERIAL TRUE)
endif()
