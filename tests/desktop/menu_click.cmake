# The window menu's commands clicked as a player clicks (a press of 0.1 s) on a
# real X display; the X libraries are linked by desktop.cmake.
qv_xvfb_test(desktop.menu_click_under_xvfb qv_test_desktop "DesktopMenuClick.*")
