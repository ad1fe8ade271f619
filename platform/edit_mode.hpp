#pragma once
// The engine's chart-editor screens as the system dresses them: the edit menu's rows and the
// commands the editor and its practice variant play on their layers as they switch between
// editing, playing and recording.

namespace qlv {

// The edit menu (`ScreenEditMenu`): seven rows (group, song, steps type, difficulty, the source
// steps type and source difficulty a new chart is copied from, and the action). Its content
// frame "EditMenu" holds each row's name ("Label1".."Label7") and value ("Value1".."Value7"),
// the song row's banner ("SongTextBanner" with "Title" and "Subtitle") and the cursor's two
// arrows (its unnamed children, frames whose look the theme gives: the system draws its own
// arrows in them, and what the engine put there gives way). As it begins and after every change the
// screen broadcasts `EditMenuChange` with the row the cursor is on (1 to 7) as its parameter; the
// system places the pieces from it.
inline constexpr const char* kEditMenuChange = "EditMenuChange";

// The commands the editor screens (`ScreenEdit`, `ScreenPractice`) play on their layers.
namespace EditModeCommands {
inline constexpr const char* Edit = "Edit";
inline constexpr const char* Playing = "Playing";
inline constexpr const char* Record = "Record";
inline constexpr const char* RecordPaused = "RecordPaused";
}  // namespace EditModeCommands

}  // namespace qlv
