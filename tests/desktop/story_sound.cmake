# The real program's sound written by SDL's disk driver under Xvfb: the
# story's theme plays on across its lines and gives way within its fade.
qv_xvfb_test(desktop.story_sound_under_xvfb qv_test_desktop "DesktopStorySound.*" TIMEOUT 180)
