# The system-settings dialog on a real X display (X libraries linked by desktop.cmake).
qv_xvfb_test(desktop.settings_dialog_under_xvfb qv_test_desktop "DesktopSettingsDialog.*" LEAKS_OFF TIMEOUT 60)
