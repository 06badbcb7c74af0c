#pragma once

#include <QString>

// Starting at login on desktops that follow the XDG autostart rule: a desktop
// entry in the user's autostart folder ($XDG_CONFIG_HOME/autostart, or
// ~/.config/autostart) that runs this very executable. Each copy of the
// program (a portable folder, the installed one) has an entry of its own,
// named after its path, so turning one off leaves the others.
QString AutostartFileName(const QString& executable);
// The entry's text for the executable.
QString AutostartEntry(const QString& executable);
// The entry is there, is this program's, runs the executable and is not
// turned off by the desktop (Hidden=true).
bool StartsAtLogin(const QString& executable);
// Writes or removes the entry; raises EInOutError naming the file on failure,
// and for a file of that name that is not this program's, which it leaves.
void SetStartsAtLogin(const QString& executable, bool on);
