# The file chooser on a real X display (X libraries linked by desktop.cmake).
qv_xvfb_test(desktop.file_chooser_under_xvfb qv_test_desktop "DesktopFileChooser.*" LEAKS_OFF TIMEOUT 60)
