/*
 * Sets the process-wide signal handling before anything else runs.
 */
#include "processsetup.h"

#include <csignal>

void prepareProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
