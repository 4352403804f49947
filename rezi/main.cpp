// baza: the console address book, kept in "rezi.txt" in the current folder.
#include "baza.h"

#include <iostream>

int main()
{
    return rezi::run(std::cin, std::cout, "rezi.txt");
}
