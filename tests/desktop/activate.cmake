# Another program's window brought to the front on a real X display.
if(QV_XVFB_RUN)
  add_test(NAME desktop.activate_under_xvfb
           COMMAND ${QV_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:qv_test_desktop>
                   --gtest_filter=DesktopActivate.*)
  set_tests_properties(desktop.activate_under_xvfb PROPERTIES
                       ENVIRONMENT "QV_TEST_PROGRAM_DIR=${PROJECT_BINARY_DIR};QV_SMOKE_DISPLAY=1;NO_AT_BRIDGE=1"
                       TIMEOUT 120 RUN_SERIAL TRUE)
endif()
