/*
 * Passes the process's arguments unchanged to the program entry.
 */
#include "host/program_entry.h"

int main(int argc, char **argv)
{
    return programEntry(argc, argv);
}
