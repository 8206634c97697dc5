# Another program's window brought to the front on a real X display.
qv_xvfb_test(desktop.activate_under_xvfb qv_test_desktop "DesktopActivate.*")
