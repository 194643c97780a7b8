// Imports a function from a library that exists nowhere: Wine cannot start this program.
extern "C" __declspec(dllimport) int AbsentPart();

int main() { return AbsentPart(); }
