// Tanzo Calculator: the whole run is the application shell's.
#include "app/start_up.h"

int main(int argc, char** argv) { return tanzo::ProgramMain(argc, argv); }
