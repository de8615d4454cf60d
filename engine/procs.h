#pragma once
// The saver engine's procedures, by the names the program gives them.

#include <cstdint>
#include <string>

namespace kv {

// Start-up and command line.
void Main(const std::string& commandLine);
int16_t WindowNotFound(const std::string& caption);
void GetOSVersion();
void HideMouse();
void ShowMouse();

// The common way out: withdraws the saver-running announcement when it was
// made, unloads the saver window and ends the program with exitCode.
[[noreturn]] void QuitSaver(int exitCode = 0);
// The announcement test shared by the start and QuitSaver.
bool SaverAnnounced();

// Settings.
void ReadINIFile();

// Display.
void InitSurfaces();
void UpdatePrimary();
void RestoreAll();
void ShowLogo();

// Frame loop.
void RunFrameLoop();
// One turn of the loop, its pause included; false when the saver was asked
// to close meanwhile (the loop then quits).
bool FrameLoopIteration();
void CalcFrameRate();
// Lengthens or shortens the pause after a frame from the last measured rate.
void AdaptFrameDelay();
void DrawNumber(const std::string& text, int16_t& x, int16_t& y);
// Draws the current scene's frame on the back buffer.
void DrawScene();

// Scenes: the change to the next scene, the runner back at its start, and
// the program's chances (records "RandInteger" as the last procedure).
void PickAScene();
void ResetRunner();
int16_t RandInteger(int16_t low, int16_t high);

// Records the procedure entered last, for Main's error report.
void SetLastProc(const char* name);

// Shows the report of a failure that reached no error handling and ends the
// program (through QuitSaver in saver mode).
void ReportUnhandledFailure(int32_t number);

}  // namespace kv
