// zokindex-check: reports what in ZOK index files the searches cannot use.
#include <unistd.h>

#include <cstdio>

#include "check/index_check.h"
#include "system/bus_error_guard.h"
#include "system/standard_descriptors.h"

int main(int argc, char** argv) {
  const zok::StandardDescriptors standard = zok::ReserveStandardDescriptors("zokindex-check");
  if (!standard.reserved) return 2;
  const zok::BusErrorGuard busErrors;
  return zok::RunIndexCheck(argc, argv, STDIN_FILENO, standard.outputWasClosed ? nullptr : stdout, stderr);
}
