// The run's temporary folder (temppath): made fresh at start-up with a
// small record of the process that owns it, so that a later run can tell a
// folder left by a run that was killed from one a living run still uses.
#pragma once

// Makes the temporary folder, readable by its owner only, and writes the
// owner record into it. What a run that no longer lives left at that path
// is removed first, whole; so is an empty folder, or one that holds only the
// files the program puts there. Anything else at the path, and a folder a
// living run owns, ends the program with a message that names the folder.
void maketempdir();
// Removes the owner record (before the folder itself goes).
void droptempowner();

// The owner a record in the folder names: 1 and its process id when that
// process still lives, 0 when it is gone, -1 when the folder holds no
// record that can be read.
int tempowner(const char *dir, int *pid);
