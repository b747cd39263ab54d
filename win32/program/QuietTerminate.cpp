// Linked straight into each shipped program, ahead of the C++ runtime, so the runtime's own
// handler never comes in. That handler prints the demangled type of an exception nobody caught
// to a console these windowed programs do not have; the demangler and the formatted printing it
// brings along are a quarter of each program's size. Both programs catch what they throw, so
// this only ever runs on a fault, where ending at once is all that is left to do.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler()
{
    std::abort();
}

}  // namespace __gnu_cxx
