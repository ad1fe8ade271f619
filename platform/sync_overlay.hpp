#pragma once
// The engine's sync overlay: a screen of its own drawn over every screen, whose layer
// ("ScreenSyncOverlay", overlay) the system gives. The product's build reports the state of the
// song's sync to that layer with the command `SetSync` and a `SyncReport`, tells it AutoSync's
// outcome with the message `AutosyncCorrection`, and takes a finger's holds on the machine's
// offset through `HoldGlobalOffset`. A build without them plays only its stock status and
// adjustment texts on the layer.

#include <string>
#include <string_view>

#include "platform/value.hpp"

namespace qlv {

// The screen the layer belongs to.
inline constexpr std::string_view kSyncOverlayScreen = "ScreenSyncOverlay";

class SyncOverlay {
 public:
  virtual ~SyncOverlay() = default;
  // Whether this build has the operation of that name ("HoldGlobalOffset", "SetSync").
  virtual bool offers(std::string_view operation) const = 0;
  // 1 moves the machine's offset earlier, -1 later, 0 lets go: the engine moves it one step at
  // once, repeats while held, stops at 0, and reports every change with `SetSync`.
  virtual void HoldGlobalOffset(int direction) = 0;
};

// What comes with each `SetSync`.
struct SyncReport {
  std::string Autosync = "Off";  // "Off", "Tempo", "Song", "Machine"
  bool ByHand = false;           // the machine's offset can be moved by hand now
  bool Controller = false;       // the sync keys in use are a controller's (Select + up/down)
  int Held = 0;                  // 1 while the keys for earlier are held, -1 for later, 0 neither
  double GlobalOffsetMs = 0;     // the machine's offset now
  double GlobalOffsetWasMs = 0;  // the machine's offset as the song began
  std::string Notices;           // lines about what is not the machine's offset; empty for none
  int Samples = 0;               // steps AutoSync has gathered so far
  int SampleCount = 0;           // steps AutoSync gathers before it decides
  friend bool operator==(const SyncReport&, const SyncReport&) = default;
};

// The report as the command's parameters (written over the table's fields in place), and read
// back; a missing or mistyped field reads as its default.
void WriteSyncReport(const SyncReport& report, Value& params);
SyncReport ReadSyncReport(const Value& params);

// The commands the engine plays on the sync overlay's layer.
namespace SyncCommands {
inline constexpr std::string_view SetSync = "SetSync";  // the SyncReport
// The stock texts: {text}, and {text, Show}.
inline constexpr std::string_view SetStatus = "SetStatus";
inline constexpr std::string_view SetAdjustments = "SetAdjustments";
// A sync key was pressed: show the keys' help; and hide it again.
inline constexpr std::string_view ShowHelp = "ShowHelp";
inline constexpr std::string_view HideHelp = "HideHelp";
}  // namespace SyncCommands

// {Applied}: AutoSync decided on the steps it gathered; Applied when it took a correction.
inline constexpr std::string_view kAutosyncCorrection = "AutosyncCorrection";

}  // namespace qlv
