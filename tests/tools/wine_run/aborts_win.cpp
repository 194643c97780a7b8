#include <cstdlib>

// Ends the way std::terminate ends a program: the C runtime's abort() writes nothing and ends it
// with status 3.
int main() { std::abort(); }
