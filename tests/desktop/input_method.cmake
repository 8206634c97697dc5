# The input-method bridge on a real X display: GTK's simple input method, keys
# typed through XTest (the X libraries are linked by desktop.cmake). The window
# system measures a menu bar when it starts, which loads fontconfig, whose caches
# live as long as the process: the leak checker is off here.
if(QV_XVFB_RUN)
  add_test(NAME desktop.input_method_under_xvfb
           COMMAND ${QV_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:qv_test_desktop>
                   --gtest_filter=DesktopInputMethod.*)
  set_tests_properties(desktop.input_method_under_xvfb PROPERTIES
                       ENVIRONMENT "QV_SMOKE_DISPLAY=1;NO_AT_BRIDGE=1;GTK_IM_MODULE=gtk-im-context-simple;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
                       TIMEOUT 60 RUN_SERIAL TRUE)
endif()
