# The file chooser on a real X display (X libraries linked by desktop.cmake).
# GTK and fontconfig keep caches for the life of the process, which the leak
# checker of the sanitizer build would report.
if(QV_XVFB_RUN)
  add_test(NAME desktop.file_chooser_under_xvfb
           COMMAND ${QV_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:qv_test_desktop>
                   --gtest_filter=DesktopFileChooser.*)
  set_tests_properties(desktop.file_chooser_under_xvfb PROPERTIES
                       ENVIRONMENT "QV_SMOKE_DISPLAY=1;NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
                       TIMEOUT 60 RUN_SERIAL TRUE)
endif()
