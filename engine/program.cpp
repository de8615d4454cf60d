/*
 * Each Program becomes the one that Prog() returns as soon as it is constructed, and Run installs
 * the document opener and the failure reporter before calling Main. A run-time error escaping Main
 * goes to the unhandled report, and a ProgramEnd raised by Main or by that report becomes Run's
 * exit status.
 */
#include "engine/program.h"

#include "about/frm_about_box.h"
#include "engine/frm_bitmap.h"
#include "engine/frm_scrn_savr.h"
#include "engine/procs.h"
#include "engine/resource_pictures.h"
#include "platform/forms/runtime.h"
#include "platform/forms/document_opener.h"
#include "platform/runtime/errors.h"
#include "setup/frm_setup.h"

namespace kv {
namespace {
Program* gCurrent = nullptr;
}

Program::Program() { gCurrent = this; }

Program::~Program() {
  // A later Program may already have taken the pointer, so only the current one clears it.
  if (gCurrent == this) gCurrent = nullptr;
}

Program& Prog() { return *gCurrent; }

int Program::Run(const std::string& commandLine) {
  commandLine_ = commandLine;
  os::SetProgramMapper(os::DocumentOpenerMapper());
  rt::SetUnhandledReporter([](const rt::RuntimeError& e) { ReportUnhandledFailure(e.Number()); });
  try {
    forms::SetApplicationIcon(*ResourcePicture("icon.bmp"));
  } catch (const rt::RuntimeError&) {
    // Without its picture the windows keep the desktop's own icon.
  }
  try {
    try {
      Main(commandLine);
    } catch (const rt::RuntimeError& error) {
      rt::ReportUnhandled(error);  // settings mode has no handling of its own
    }
    return 0;
  } catch (const rt::ProgramEnd& end) {
    return end.exitCode;
  }
}

}  // namespace kv
