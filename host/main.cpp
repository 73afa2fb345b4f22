#include "engine/application_main.h"

int main(int argc, char **argv)
{
    return engine::applicationMain(argc, argv);
}
