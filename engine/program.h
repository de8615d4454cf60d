#pragma once
// One run of the program: its module state and its forms. A test makes a
// Program, runs it, lets it end and makes another in the same process.

#include <string>

#include "dialogdraw/draw_state.h"
#include "dialogdraw/picture_button_state.h"
#include "engine/saver_state.h"
#include "engine/scene_state.h"
#include "sound/sound_state.h"
#include "platform/forms/form_slot.h"

namespace kv {

class FrmScrnSavr;
class FrmSetup;
class FrmAboutBox;
class FrmBitmap;
class FrmEnterPass;
class FrmWrongPass;
class FrmPassword;
class FrmOrder;

class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs Main with the command-line arguments (the text after the program's
  // own path) and returns the exit status once the program has ended.
  int Run(const std::string& commandLine);

  const std::string& CommandLine() const { return commandLine_; }

  SaverState saver;
  SceneState scene;
  SoundState sound;
  DrawState draw;
  PictureButtonState buttons;

  forms::FormSlot<FrmScrnSavr> frmScrnSavr;
  forms::FormSlot<FrmSetup> frmSetup;
  forms::FormSlot<FrmAboutBox> frmAboutBox;
  forms::FormSlot<FrmBitmap> frmBitmap;
  forms::FormSlot<FrmEnterPass> frmEnterPass;
  forms::FormSlot<FrmWrongPass> frmWrongPass;
  forms::FormSlot<FrmPassword> frmPassword;
  forms::FormSlot<FrmOrder> frmOrder;

 private:
  std::string commandLine_;
};

// The program that runs now.
Program& Prog();
inline SaverState& Saver() { return Prog().saver; }
inline SceneState& Scenes() { return Prog().scene; }
inline SoundState& Sounds() { return Prog().sound; }

}  // namespace kv
