# The real program ended without the player on a real X display: by SIGTERM,
# SIGINT and SIGHUP, also while a modal box is open, and by a frame limit.
qv_xvfb_test(desktop.program_end_under_xvfb qv_test_desktop "DesktopProgramEnd.*" TIMEOUT 180)
