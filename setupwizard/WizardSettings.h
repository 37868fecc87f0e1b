#pragma once
// What the wizard's finish writes into the settings file: the destination,
// the timing, the mail and folder choices, the item trees' states and the
// previous versions' section (its defaults on a first run), each
// in the form the monitor reads. Other sections and keys stay as they were.
#include <string>

#include "CheckTreeModel.h"
#include "WizardState.h"

class IniFile;

// Check interval of a destination without one yet: 5 minutes on a fixed
// disk, 30 minutes on any other drive (removable, network).
inline constexpr int kFixedDriveInterval = 300000;
inline constexpr int kOtherDriveInterval = 1800000;

// Writes the answers into settings and to disk. A first run (no interval
// read) gets the interval of the destination's drive and no immediate
// backup; state keeps what was written. With no messages chosen every mail
// folder is unchecked first. Throws Win32Error when the file cannot be written.
void SaveWizardSettings(IniFile& settings, WizardState& state, const std::wstring& backupDest,
                        CheckTreeModel& mailTree, const CheckTreeModel& folderTree);
