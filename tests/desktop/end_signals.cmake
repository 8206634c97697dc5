# The real program ended by SIGTERM, SIGINT and SIGHUP on a real X display.
qv_xvfb_test(desktop.end_signals_under_xvfb qv_test_desktop "DesktopEndSignals.*")
