#include "proces.h"

#include <csignal>

void PrzygotujProces()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
