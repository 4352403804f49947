// Pictures of the program's tool bar and actions and the program icon,
// drawn by the program itself.
#pragma once

#include <QIcon>

QIcon ikonaKoniec(); // leave the program: a door with an arrow
QIcon ikonaGeneruj(); // generate bets: two dice
QIcon ikonaDrukuj(); // print on coupons: a printer
QIcon ikonaDrukGen(); // print the bet list: a page of lines
QIcon ikonaProgramu(); // a lottery ball

// The results window's tool bar.
QIcon ikonaOtworz(); // open a results file: an opened folder
QIcon ikonaWybor(); // pick results for the simulation: a list with a tick
QIcon ikonaNowyWynik(); // add a result: a ball with a plus
QIcon ikonaUsunWynik(); // delete a result: a red cross
QIcon ikonaSzukaj(); // search a combination: a magnifying glass
QIcon ikonaSzukajNext(); // search the next one: a magnifying glass and an arrow
QIcon ikonaFiltr(); // limit to dates: a calendar sheet
QIcon ikonaZatwierdz(); // accept (the calendar): a green tick
QIcon ikonaAnuluj(); // cancel (the calendar): a red cross
