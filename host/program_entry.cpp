#include "host/program_entry.h"

#include "engine/application_main.h"

int programEntry(int argc, char **argv)
{
    engine::applicationMain(argc, argv);
    return 0;
}
