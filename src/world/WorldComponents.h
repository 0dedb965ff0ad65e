#pragma once
// The components that generated scenes and templates name (level scenes, car and hover models,
// the repair station). A program that loads generated content includes this once, so the linker
// keeps their registrations.

#include "world/CarAssembler.h"
#include "world/HoverAssembler.h"
#include "world/LevelAssembler.h"
#include "world/LevelLook.h"
#include "world/RepairStationLook.h"
