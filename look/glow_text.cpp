/*
 * Builds neon text as two text actors in one frame, with the string helpers that feed them.
 * GlowText adds the additive halo layer first and the plain text second, and gives both the same
 * SetText handler. That handler reads its text through ParamText, so parameters made by
 * SetTextParams replace both layers together.
 */
#include "look/glow_text.hpp"

#include <utility>

#include "scene/text.hpp"

namespace qlv::Look {
namespace {

void SetTextFrom(scene::Actor& a, const Value& params) {
  static_cast<scene::Text&>(a).settext(ParamText(params, "text"));
}

}  // namespace

std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string AllCapitals(std::string_view text) {
  // In UTF-8 the dot takes two bytes and the bullet three, so a replacement lengthens the string
  // and the search resumes past the bullet just written.
  static constexpr std::string_view kMiddleDot = "\u00b7", kBullet = "\u2022";
  std::string out = Capitals(text);
  for (std::size_t at = out.find(kMiddleDot); at != std::string::npos;
       at = out.find(kMiddleDot, at + kBullet.size()))
    out.replace(at, kMiddleDot.size(), kBullet);
  return out;
}

Value SetTextParams(std::string text) {
  Value params = Value::table(true);
  params.as_table().set("text", std::move(text));
  return params;
}

std::string ParamText(const Value& params, std::string_view key) {
  const Value v = params.is_table() ? params.get(key) : Value();
  if (v.is_text() || v.is_number()) return v.to_plain_text();
  return {};
}

scene::Frame GlowText(const GlowTextParams& p) {
  scene::Frame frame = scene::Frame::make();
  if (!p.Name.empty()) frame.name(p.Name);
  Color glow = p.glow.value_or(p.color);
  // A glow colour given by the caller loses its own alpha here too.
  glow.a = p.glow_alpha;
  const auto layer = [&](std::string_view font, std::string_view name, const Color& color) {
    scene::Text& t = frame.add(scene::Text::make(font)
                                   .name(std::string(name))
                                   .settext(p.text)
                                   .diffuse(color)
                                   .zoom(p.zoom)
                                   .halign(p.align)
                                   .on("SetText", SetTextFrom));
    // A limit of 200 on screen at zoom 0.5 becomes 400 here; a zero zoom sets no limit, which
    // avoids the division.
    if (p.maxwidth && p.zoom != 0) t.maxwidth(*p.maxwidth / p.zoom);
    return &t;
  };
  layer(Halo(p.font), "Glow", glow)->blend(scene::BlendMode::Add);
  layer(p.font, "Text", p.color);
  return frame;
}

}  // namespace qlv::Look
