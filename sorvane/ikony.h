// Pictures of the program's tool bar and actions and the program icon,
// drawn by the program itself.
#pragma once

#include <QIcon>

QIcon IkonaKoniec(); // leave the program: a door with an arrow
QIcon IkonaGeneruj(); // generate bets: two dice
QIcon IkonaDrukuj(); // print on coupons: a printer
QIcon IkonaDrukGen(); // print the bet list: a page of lines
QIcon IkonaProgramu(); // a lottery ball

// The results window's tool bar.
QIcon IkonaOtworz(); // open a results file: an opened folder
QIcon IkonaWybor(); // pick results for the simulation: a list with a tick
QIcon IkonaNowyWynik(); // add a result: a ball with a plus
QIcon IkonaUsunWynik(); // delete a result: a red cross
QIcon IkonaSzukaj(); // search a combination: a magnifying glass
QIcon IkonaSzukajNext(); // search the next one: a magnifying glass and an arrow
QIcon IkonaFiltr(); // limit to dates: a calendar sheet
QIcon IkonaZatwierdz(); // accept (the calendar): a green tick
QIcon IkonaAnuluj(); // cancel (the calendar): a red cross
