# The input-method bridge on a real X display: GTK's simple input method, keys
# typed through XTest (the X libraries are linked by desktop.cmake).
qv_xvfb_test(desktop.input_method_under_xvfb qv_test_desktop "DesktopInputMethod.*" LEAKS_OFF TIMEOUT 60 ENV GTK_IM_MODULE=gtk-im-context-simple)
