// The process's own set-up, done first thing at start, before any window or
// file.
#pragma once

// Past a file size limit (ulimit -f) the kernel would end the program with
// SIGXFSZ in the middle of a write: at start, while the preview templates
// are copied, or in a save, losing the open site's edits. Ignored, the write
// fails instead with EFBIG, the save reports it and the old file stays whole.
void prepareProcess();
