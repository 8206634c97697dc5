// The parts of the game that only the program composes: the effect table of the
// screen transitions, the factory of the top-level screens and the maker of the
// in-game host's scenes. The game asks for them through the hooks that this hands
// them to; the program installs them once at start, before the game runs.
#pragma once

void InstallProgramParts();
