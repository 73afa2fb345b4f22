#pragma once

// The program entry: runs the desktop application loop with the process's
// argument count and vector, unchanged, and returns 0 when the loop ends,
// whatever the loop answered.
int programEntry(int argc, char **argv);
