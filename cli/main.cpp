// vrel-keys: the calculator's keys from the command line, without a window.
#include <iostream>

#include "cli/key_runner.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return vrel::RunKeysMain(argc, argv, std::cin, std::cout, std::cerr);
}
