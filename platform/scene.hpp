#pragma once
// The few display objects the system needs so far: named actors in a tree and text objects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.hpp"

namespace qlv {

class Actor {
 public:
  virtual ~Actor() = default;
  virtual std::string_view name() const = 0;
  virtual std::vector<Actor*> children() const = 0;
  Actor* child(std::string_view child_name) const {
    for (Actor* c : children())
      if (c->name() == child_name) return c;
    return nullptr;
  }
};

// A colour attribute over a range of characters of a text.
struct TextAttribute {
  int start = 0;  // characters from 0
  int length = 1;
  Color color;
};

class BitmapText : public Actor {
 public:
  virtual void set_text(std::string text) = 0;
  virtual const std::string& text() const = 0;
  // The widest line, in the object's own unzoomed units.
  virtual double width() const = 0;
  virtual double height() const = 0;
  // The engine's own wrapping: lines break at blanks; it applies to every later text too.
  virtual void set_wrap_width_pixels(double w) = 0;
  virtual void add_attribute(const TextAttribute& attr) = 0;
  virtual void clear_attributes() = 0;
  virtual const std::vector<TextAttribute>& attributes() const = 0;
};

class TextFactory {
 public:
  virtual ~TextFactory() = default;
  virtual std::unique_ptr<BitmapText> make_text(std::string_view font, double zoom = 1.0) = 0;
};

}  // namespace qlv
