// The shell's QtTest program; see RunShellTests for its arguments.
#include "tests/shell/shell_test.h"

int main(int argc, char** argv) { return fundo::testing::RunShellTests(argc, argv); }
