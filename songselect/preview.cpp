/*
 * Starts and stops the current song's preview by handing the music service one filled or empty
 * MusicPart. Without a music service both functions do nothing.
 */
#include "songselect/preview.hpp"

#include <limits>

#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

void stop_music(System& sys) {
  if (sys.svc.music) sys.svc.music->play_part(MusicPart{});
}

void play_sample_music(System& sys) {
  // Course mode returns without stopping, so music already playing is left alone.
  if (!sys.svc.music || sys.svc.style.is_course_mode()) return;
  const Song* song = sys.svc.selection.current_song();
  // The start and length are tested for being present, not for their value, so a sample that
  // starts at 0 seconds still plays.
  if (!song || song->music.empty() || !song->sample_start || !song->sample_length)
    return stop_music(sys);
  // The preference's volume with no end: any dimming undone.
  sys.svc.music->dim(EnginePrefNumber(sys, "SoundVolume", 1),
                     std::numeric_limits<double>::infinity());
  MusicPart part;
  part.path = song->music;
  part.start = *song->sample_start;
  part.length = *song->sample_length;
  part.fade_in = 0.5;
  part.fade_out = 1.5;
  part.loop = ThemePrefBool(sys, "SampleMusicLoops");
  part.rate = sys.global().ActiveModifiers.MusicRate();
  sys.svc.music->play_part(part);
}

}  // namespace qlv
