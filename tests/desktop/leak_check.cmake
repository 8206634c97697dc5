# The sanitizer build of the real program played and closed on a real X
# display as a desktop session starts it (its own session bus, the
# accessibility bridge on), its leak check on (the suppressions of tests/lsan/
# apply); skipped in builds without the sanitizers.
qv_xvfb_test(desktop.leak_check_under_xvfb qv_test_desktop "DesktopLeakCheck.*" SESSION_BUS TIMEOUT 300)
