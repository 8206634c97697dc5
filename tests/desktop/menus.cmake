# The main menu and the load page of the real program on a real X display,
# reached by clicks sent through XTest, with screenshots of both.
qv_xvfb_test(desktop.menus_under_xvfb qv_test_desktop "DesktopMenus.*")
