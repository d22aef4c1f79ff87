// Writes a text file the way the calculator saves one, for tests that run it
// under a tracer that makes chosen system calls fail: text_file_writer FILE
// BYTES writes BYTES letters 'n' into FILE. Prints the error and ends with
// status 1 when the save fails.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/error.h"
#include "toolkit/text_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: text_file_writer FILE BYTES\n");
    return 2;
  }
  try {
    tk::WriteTextFileAtomically(argv[1], std::string(std::strtoul(argv[2], nullptr, 10), 'n'));
  } catch (const tk::Error& error) {
    std::printf("%s\n", error.what());
    return 1;
  }
  return 0;
}
