// A fault of the program itself (an index outside a sequence or the token
// list, an inconsistent state), never of the arithmetic: the arithmetic's
// refusals are Exept. "=" logs it and shows the internal-error box.
#pragma once

#include <stdexcept>

namespace vrel {

class ProgramFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace vrel
