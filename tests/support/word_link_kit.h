// A story message that holds a dictionary word, for the tests of word links:
// the script is written into the runner's game folder and played in the
// adventure scene.
#pragma once

#include "engine/glossary.h"

class CAdvScene;
class CGameRunner;

// Shows a one-message script that holds the sample glossary's last word (put
// in word) in the adventure scene, and waits until the message has typed in.
// The scene, or null when a step fails.
CAdvScene* ShowWordLinkMessage(CGameRunner& r, CGlossaryEntry& word);
