# The real program's sound written by SDL's disk driver under Xvfb: the
# story's theme is heard once a new game begins.
qv_xvfb_test(desktop.story_sound_under_xvfb qv_test_desktop "DesktopStorySound.*" TIMEOUT 180)
