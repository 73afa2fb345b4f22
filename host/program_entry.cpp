/*
 * Ignores SIGXFSZ, runs the application loop and returns 0 whatever the loop's result.
 */
#include "host/program_entry.h"

#include "engine/application_main.h"

#include <csignal>

int programEntry(int argc, char **argv)
{
    std::signal(SIGXFSZ, SIG_IGN);
    engine::applicationMain(argc, argv);
    return 0;
}
