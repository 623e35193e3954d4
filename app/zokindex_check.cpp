// zokindex-check: reports what in ZOK index files the searches cannot use.
#include <cstdio>

#include "check/index_check.h"

int main(int argc, char** argv) { return zok::RunIndexCheck(argc, argv, stdout, stderr); }
