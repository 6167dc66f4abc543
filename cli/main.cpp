// vrel-keys: the calculator's keys from the command line, without a window.
#include <exception>
#include <iostream>

#include "cli/key_runner.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  try {
    return vrel::RunKeysMain(argc, argv, std::cin, std::cout, std::cerr);
  } catch (const std::exception& e) {
    // Outside the scripts (the arguments, say): a message, not an abort.
    std::cerr << "vrel-keys: " << e.what() << '\n';
    return 1;
  }
}
