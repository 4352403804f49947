// Pictures of the program's tool bar and actions and the program icon,
// drawn by the program itself.
#pragma once

#include <QIcon>

QIcon IkonaKoniec(); // leave the program: a door with an arrow
QIcon IkonaGeneruj(); // generate bets: two dice
QIcon IkonaDrukuj(); // print on coupons: a printer
QIcon IkonaDrukGen(); // print the bet list: a page of lines
QIcon IkonaProgramu(); // a lottery ball
