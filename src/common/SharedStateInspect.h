#pragma once
// Publishes CommonLib, MainSceneLib and ScoreboardSceneLib to the automation `inspect`
// command, each field under its own name. Call once at start-up; calling again replaces
// the registrations.

void RegisterSharedStateForInspect();
