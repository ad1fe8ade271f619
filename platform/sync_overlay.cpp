/*
 * Carries a SyncReport through a Value table: one function sets each field under its own name, and
 * the other reads the same names back through helpers that put a fallback in place of a missing,
 * mistyped or non-finite value.
 */
#include "platform/sync_overlay.hpp"

#include <cmath>

namespace qlv {
namespace {

double NumberOf(const Value& params, std::string_view key, double fallback) {
  const Value v = params.get(key);
  return v.is_number() && std::isfinite(v.as_number()) ? v.as_number() : fallback;
}

int WholeOf(const Value& params, std::string_view key) {
  const double n = NumberOf(params, key, 0);
  // The range is tested before the conversion, so a number too large for an int never reaches the
  // cast: 2.6 gives 3, 3e9 gives 0.
  return std::abs(n) < 1e9 ? static_cast<int>(std::lround(n)) : 0;
}

std::string TextOf(const Value& params, std::string_view key, std::string fallback) {
  const Value v = params.get(key);
  return v.is_text() ? v.as_text() : fallback;
}

}  // namespace

void WriteSyncReport(const SyncReport& r, Value& params) {
  if (!params.is_table()) params = Value::table(true);
  Table& t = params.as_table();
  t.set_text("Autosync", r.Autosync);
  t.set("ByHand", r.ByHand);
  t.set("Controller", r.Controller);
  t.set("Held", r.Held);
  t.set("GlobalOffsetMs", r.GlobalOffsetMs);
  t.set("GlobalOffsetWasMs", r.GlobalOffsetWasMs);
  t.set_text("Notices", r.Notices);
  t.set("Samples", r.Samples);
  t.set("SampleCount", r.SampleCount);
}

SyncReport ReadSyncReport(const Value& params) {
  SyncReport r;
  if (!params.is_table()) return r;
  r.Autosync = TextOf(params, "Autosync", "Off");
  r.ByHand = params.get("ByHand").truthy();
  r.Controller = params.get("Controller").truthy();
  r.Held = WholeOf(params, "Held");
  r.GlobalOffsetMs = NumberOf(params, "GlobalOffsetMs", 0);
  // Without a starting offset the present one stands in, so 12 alone reads as 12 and 12: no
  // change.
  r.GlobalOffsetWasMs = NumberOf(params, "GlobalOffsetWasMs", r.GlobalOffsetMs);
  r.Notices = TextOf(params, "Notices", "");
  r.Samples = WholeOf(params, "Samples");
  r.SampleCount = WholeOf(params, "SampleCount");
  return r;
}

}  // namespace qlv
