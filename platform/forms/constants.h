#pragma once
// Constants of the forms runtime: virtual-key codes, mouse buttons, shift
// bits, scale modes, border styles, unload reasons, message box styles.

#include <cstdint>

namespace kv::forms {

// Virtual-key codes as the backend delivers them.
inline constexpr int kVkBack = 8;
inline constexpr int kVkTab = 9;
inline constexpr int kVkReturn = 13;
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkMenu = 18;  // Alt
inline constexpr int kVkEscape = 27;
inline constexpr int kVkSpace = 32;
inline constexpr int kVkPrior = 33;  // Page Up
inline constexpr int kVkNext = 34;   // Page Down
inline constexpr int kVkEnd = 35;
inline constexpr int kVkHome = 36;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;
inline constexpr int kVkDelete = 46;
inline constexpr int kVkMultiply = 106;  // keypad star
inline constexpr int kVkAdd = 107;       // keypad plus
inline constexpr int kVkSubtract = 109;  // keypad minus

// Mouse buttons (the `button` argument and the button state of moves).
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// Shift state bits (the `shift` argument of key and mouse events).
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// ScaleMode values.
inline constexpr int kScaleTwips = 1;
inline constexpr int kScalePixels = 3;

// Screen twips per pixel (96 dots per inch).
inline constexpr int kTwipsPerPixel = 15;

// Form BorderStyle values (controls use 0 none / 1 fixed single).
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderFixedSingle = 1;
inline constexpr int kBorderSizable = 2;
inline constexpr int kBorderFixedDialog = 3;

// WindowState values.
inline constexpr int kWindowNormal = 0;
inline constexpr int kWindowMinimized = 1;
inline constexpr int kWindowMaximized = 2;

// The unloadMode argument of OnQueryUnload.
inline constexpr int kUnloadControlMenu = 0;  // closed by the user or the window manager
inline constexpr int kUnloadFormCode = 1;     // Unload() called by the program
inline constexpr int kUnloadAppWindows = 2;   // the session is ending

// Show(kModal) waits until the form is hidden or unloaded.
inline constexpr int kModeless = 0;
inline constexpr int kModal = 1;

// Label / text alignment.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCenter = 2;

// Check box values.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kGrayed = 2;

// Screen.MousePointer values.
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerHourglass = 11;

// MsgBox style bits and its result.
inline constexpr int kMsgOkOnly = 0;
inline constexpr int kMsgCritical = 16;
inline constexpr int kMsgSystemModal = 4096;
inline constexpr int kMsgResultOk = 1;

// Colour values used as control defaults (system colours, resolved when drawn).
inline constexpr uint32_t kColourButtonFace = 0x8000000Fu;
inline constexpr uint32_t kColourButtonText = 0x80000012u;
inline constexpr uint32_t kColourWindow = 0x80000005u;
inline constexpr uint32_t kColourWindowText = 0x80000008u;

}  // namespace kv::forms
