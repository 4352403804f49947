// The process's own set-up, done first thing at start.
#pragma once

// Past a file size limit the kernel would end the program with SIGXFSZ in
// the middle of a save; ignored, the write fails instead, the save reports
// it and the old file stays whole.
void przygotujProces();
