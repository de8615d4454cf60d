// The saver program: the command line after the program's path is Main's.

#include <string>

#include "engine/program.h"
#include "platform/backend/backend.h"
#include "platform/forms/runtime.h"
#include "platform/runtime/errors.h"

int main(int argc, char** argv) {
  std::string commandLine;
  // Rebuilds the command line from the arguments after the program's path, with one space between
  // each.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  std::unique_ptr<kv::backend::Backend> backend;
  try {
    backend = kv::backend::CreateBackendFromEnvironment();
  } catch (const kv::rt::ProgramEnd& end) {
    return end.exitCode;
  }
  kv::forms::Init(backend.get());
  int status = 0;
  {
    // The inner block destroys the Program, and its forms with it, before the forms runtime shuts
    // down.
    kv::Program program;
    status = program.Run(commandLine);
  }
  kv::forms::Shutdown();
  return status;
}
