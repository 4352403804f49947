// baza: the console address book, kept in "rezi.txt" in the current folder.
#include "baza.h"

#include <csignal>
#include <iostream>

int main()
{
    // Past a file size limit the kernel would end the program with SIGXFSZ
    // half-way through saving; ignored, the write fails and is reported.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader of the output that went away (a pipe into "head" or "grep -q")
    // must not end the program before the book is saved: the writes just fail.
    std::signal(SIGPIPE, SIG_IGN);
    return rezi::run(std::cin, std::cout, "rezi.txt");
}
