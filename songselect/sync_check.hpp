#pragma once
// The sync check over song selection: how a chart, or a whole pack, is synced against its music
// (to the music itself, "null", about 0 ms, or for the arcade, "ITG", about +9 ms), with a graph
// of the music's attack around the beats and a verdict in words; for a pack whose songs agree,
// Start writes that sync into the pack's Pack.ini. While it shows it takes every press.

#include <memory>
#include <optional>
#include <string>

#include "platform/sync_check.hpp"

namespace qlv {

class System;
namespace scene {
class Frame;
}

// The lines the overlay shows, from the readings.
std::string ChartReadingLine(const std::optional<ChartSyncReading>& r);
std::string ChartVerdict(const std::optional<ChartSyncReading>& r);
std::string PackReadingLine(const std::optional<PackSyncReading>& r);
std::string PackVerdict(const std::optional<PackSyncReading>& r);
bool PackWritable(const std::optional<PackSyncReading>& r);
// The sentence after a write: what Pack.ini now says, or why nothing changed.
std::string WrittenSentence(const SyncApplyResult& result, const std::string& current);
// The subject line of a pack: its name, its song count and "song" or "songs".
std::string PackSubject(const std::string& pack, const std::optional<PackSyncReading>& r);

// The overlay child "SyncCheck", hidden until "ShowSyncCheck" {Player, Mode}; null without the
// native sync measurement.
std::unique_ptr<scene::Frame> SyncCheckOverlay(System& sys);

}  // namespace qlv
