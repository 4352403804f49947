/*
 * Sets the process to ignore SIGXFSZ, so oversized writes fail instead.
 */
#include "proces.h"

#include <csignal>

void przygotujProces()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
