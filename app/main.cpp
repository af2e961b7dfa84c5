/*
 * Runs the command line on the standard streams and returns its exit code.
 */
#include <iostream>

#include "app/commands.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const app::Args args(argv + 1, argv + argc);
  const int code = app::main_command(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
