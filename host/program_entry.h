#pragma once

// The program entry: ignores the signal that a write past the process's file
// size limit raises (SIGXFSZ, whose default ends the process), so that such
// a write fails with "File too large" and the program tells it as any failed
// write; then runs the desktop application loop with the process's argument
// count and vector, unchanged, and returns 0 when the loop ends, whatever
// the loop answered.
int programEntry(int argc, char **argv);
