// The groups of command handlers the adventure scene's set is filled with;
// each puts its handlers in the slots of its codes.
#pragma once

class CAdvHandlerSet;
class CAdvScene;

// Labels, waits, flashes and quakes, rain, the message window, touch
// reactions, and the codes without an action.
void InstallFlowHandlers(CAdvHandlerSet& set, CAdvScene& scene);
// The message with its caption, voice and history entry.
void InstallTextHandlers(CAdvHandlerSet& set, CAdvScene& scene);
// Backgrounds, scene, character and event pictures, placed layers, the
// in-scene effect, the decoration and pictures with a movie.
void InstallPictureHandlers(CAdvHandlerSet& set, CAdvScene& scene);
// Music and sound effects: play, stop, volume and pan.
void InstallSoundHandlers(CAdvHandlerSet& set, CAdvScene& scene);
