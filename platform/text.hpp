/*
 * Defines two string holders that read like standard strings. Text is a single word: zero when
 * empty, else the address of a string, with the lowest bit telling whether the destructor deletes
 * it. ShortText keeps up to 22 bytes inside itself and turns to a heap string beyond that. In
 * both, assignment from another kind of string builds a temporary and moves it in, and a move
 * leaves its source empty, so an owned heap string has one owner at a time. Both compare and hash
 * by content, wherever the characters are kept.
 */
#pragma once
// Text that a record keeps in one pointer: either its own string, or a string that something
// longer-lived holds (a library's pooled texts, a table of fixed names) and many records share.
// It reads as a `const std::string&`; a copy always owns what it copied, so a copy never
// outlives what it was read from.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace qlv {

class Text {
 public:
  Text() = default;
  // `s` must not be null: a std::string is built from it.
  Text(const char* s) { own(std::string(s)); }  // NOLINT: reads as the string it is
  Text(std::string s) { own(std::move(s)); }    // NOLINT
  Text(std::string_view s) { own(std::string(s)); }
  Text(const Text& other) {
    if (!other.empty()) own(std::string(other.str()));
  }
  // Only the word changes hands. The string stays at its address, so a reference taken from str()
  // lasts as long as the new holder keeps it, and a shared text stays shared.
  Text(Text&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
  Text& operator=(const Text& other) {
    // The copy is complete before the old string is released, so `other` may be sharing the string
    // this text owns, and a failed allocation leaves this text as it was.
    if (this != &other) *this = Text(other);
    return *this;
  }
  Text& operator=(Text&& other) noexcept {
    // Without this test a self-move would delete the string and end up empty.
    if (this != &other) {
      release();
      bits_ = std::exchange(other.bits_, 0);
    }
    return *this;
  }
  Text& operator=(std::string s) { return *this = Text(std::move(s)); }
  Text& operator=(const char* s) { return *this = Text(s); }
  // `s` may view part of this very text, as the temporary copies it before the old string goes.
  Text& operator=(std::string_view s) { return *this = Text(s); }
  ~Text() { release(); }

  // A text that reads `held`, which outlives this text and every record holding it.
  static Text Shared(const std::string& held) {
    Text t;
    // The address is kept, not the characters, so later changes to `held` show through. An empty
    // `held` leaves the word 0, and this text then stays empty even if `held` is filled later.
    if (!held.empty()) t.bits_ = reinterpret_cast<std::uintptr_t>(&held);
    return t;
  }

  const std::string& str() const {
    // The ownership bit has to be masked off first; with it set, the word is one past the real
    // address.
    return bits_ ? *reinterpret_cast<const std::string*>(bits_ & ~kOwned) : Empty();
  }
  operator const std::string&() const { return str(); }  // NOLINT
  operator std::string_view() const { return str(); }    // NOLINT
  std::string_view view() const { return str(); }

  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }
  std::size_t length() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }
  char front() const { return str().front(); }
  char back() const { return str().back(); }
  // `i` may equal size(), which reads the closing '\0'; anything beyond is out of bounds.
  char operator[](std::size_t i) const { return str()[i]; }
  std::string::const_iterator begin() const { return str().begin(); }
  std::string::const_iterator end() const { return str().end(); }
  // Returns a string of its own, and throws std::out_of_range when `pos` is past the end.
  std::string substr(std::size_t pos = 0, std::size_t n = std::string::npos) const {
    return str().substr(pos, n);
  }
  std::size_t find(std::string_view s, std::size_t pos = 0) const { return view().find(s, pos); }
  std::size_t find(char c, std::size_t pos = 0) const { return view().find(c, pos); }
  std::size_t rfind(std::string_view s, std::size_t pos = std::string::npos) const {
    return view().rfind(s, pos);
  }
  std::size_t rfind(char c, std::size_t pos = std::string::npos) const {
    return view().rfind(c, pos);
  }
  std::size_t find_first_of(std::string_view s, std::size_t pos = 0) const {
    return view().find_first_of(s, pos);
  }
  std::size_t find_last_of(std::string_view s, std::size_t pos = std::string::npos) const {
    return view().find_last_of(s, pos);
  }
  std::size_t find_last_of(char c, std::size_t pos = std::string::npos) const {
    return view().find_last_of(c, pos);
  }
  bool starts_with(std::string_view s) const { return view().starts_with(s); }
  bool ends_with(std::string_view s) const { return view().ends_with(s); }
  int compare(std::string_view s) const { return view().compare(s); }

  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
  // Text and std::string convert to each other and both to std::string_view, so without this exact
  // match the comparison would be ambiguous.
  friend bool operator==(const Text& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const Text& a, const char* b) { return a.view() == b; }
  friend auto operator<=>(const Text& a, const Text& b) { return a.view() <=> b.view(); }
  friend auto operator<=>(const Text& a, std::string_view b) { return a.view() <=> b; }
  friend auto operator<=>(const Text& a, const std::string& b) {
    return a.view() <=> std::string_view(b);
  }
  friend auto operator<=>(const Text& a, const char* b) { return a.view() <=> b; }

  friend std::string operator+(const Text& a, const Text& b) { return a.str() + b.str(); }
  friend std::string operator+(const Text& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const std::string& a, const Text& b) { return a + b.str(); }
  friend std::string operator+(std::string&& a, const Text& b) { return std::move(a) += b.str(); }
  friend std::string operator+(const Text& a, const char* b) { return a.str() + b; }
  friend std::string operator+(const char* a, const Text& b) { return a + b.str(); }
  friend std::string operator+(const Text& a, char b) { return a.str() + b; }
  friend std::string operator+(char a, const Text& b) { return a + b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const Text& t) { return out << t.str(); }

 private:
  // A std::string is aligned to more than one byte, so its address is even and the lowest bit is
  // free to carry this.
  static constexpr std::uintptr_t kOwned = 1;
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  // Expects bits_ to be 0, as it is in the constructors that call this: an earlier string would
  // not be freed. An empty `s` allocates nothing.
  void own(std::string s) {
    if (!s.empty())
      bits_ = reinterpret_cast<std::uintptr_t>(new std::string(std::move(s))) | kOwned;
  }
  void release() {
    // A shared string has the bit clear and is left to its holder.
    if (bits_ & kOwned) delete reinterpret_cast<std::string*>(bits_ & ~kOwned);
    bits_ = 0;
  }
  std::uintptr_t bits_ = 0;  // the string's address; its lowest bit set when this text owns it
};

// A text of a few bytes kept inside the record that holds it (a chart's hash: 16 hex digits), so
// that it costs no allocation of its own; a longer one is owned on the heap. It reads as a
// `std::string_view`.
class ShortText {
 public:
  // 22 bytes fit with their '\0'; a text of 23 goes to the heap.
  static constexpr std::size_t kInline = 22;  // bytes kept inside

  ShortText() = default;
  ShortText(std::string_view s) { set(s); }                     // NOLINT: reads as the text it is
  ShortText(const char* s) : ShortText(std::string_view(s)) {}  // NOLINT
  ShortText(const std::string& s) : ShortText(std::string_view(s)) {}  // NOLINT
  ShortText(const Text& s) : ShortText(s.view()) {}                    // NOLINT
  ShortText(const ShortText& other) : ShortText(other.view()) {}
  ShortText(ShortText&& other) noexcept { take(other); }
  ShortText& operator=(const ShortText& other) {
    if (this != &other) *this = ShortText(other);
    return *this;
  }
  ShortText& operator=(ShortText&& other) noexcept {
    if (this != &other) {
      // take() overwrites the storage without freeing it, so a heap string held here must go
      // first.
      release();
      take(other);
    }
    return *this;
  }
  ShortText& operator=(std::string_view s) { return *this = ShortText(s); }
  ShortText& operator=(const char* s) { return *this = ShortText(s); }
  ShortText& operator=(const std::string& s) { return *this = ShortText(s); }
  ~ShortText() { release(); }

  // For an inline text the view points into this object, so moving from it, assigning to it or
  // destroying it spoils the view.
  std::string_view view() const {
    return size_ == kHeap ? std::string_view(*heap_) : std::string_view(chars_, size_);
  }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  // Needs no look at the heap, since a heap text is longer than kInline.
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return view().size(); }
  const char* c_str() const { return size_ == kHeap ? heap_->c_str() : chars_; }
  const char* data() const { return c_str(); }

  friend bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }
  friend bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ShortText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const ShortText& a, const char* b) { return a.view() == b; }
  friend bool operator==(const ShortText& a, const Text& b) { return a.view() == b.view(); }
  friend auto operator<=>(const ShortText& a, const ShortText& b) { return a.view() <=> b.view(); }
  friend auto operator<=>(const ShortText& a, std::string_view b) { return a.view() <=> b; }

  friend std::string operator+(const ShortText& a, std::string_view b) {
    return std::string(a.view()).append(b);
  }
  friend std::string operator+(const std::string& a, const ShortText& b) {
    return std::string(a).append(b.view());
  }
  friend std::string operator+(std::string&& a, const ShortText& b) {
    // append() returns an lvalue reference; without the move the result would be copied.
    return std::move(a.append(b.view()));
  }
  friend std::ostream& operator<<(std::ostream& out, const ShortText& t) { return out << t.view(); }

 private:
  // Lies above any inline length (0 to 22), so size_ can serve as both the length and the tag.
  static constexpr unsigned char kHeap = 0xff;  // size_ when heap_ holds the text
  void set(std::string_view s) {
    if (s.size() <= kInline) {
      s.copy(chars_, s.size());
      // string_view::copy writes no terminator, and c_str() hands out this buffer.
      chars_[s.size()] = '\0';
      size_ = static_cast<unsigned char>(s.size());
    } else {
      heap_ = new std::string(s);
      size_ = kHeap;
    }
  }
  void take(ShortText& other) noexcept {
    // Copies the raw bytes, whichever union member is in use. Nothing inside points back into the
    // object, so they stay valid at the new place; emptying `other` afterwards keeps the heap
    // string from being deleted twice.
    std::memcpy(static_cast<void*>(this), &other, sizeof *this);
    other.size_ = 0;
    other.chars_[0] = '\0';
  }
  void release() {
    if (size_ == kHeap) delete heap_;
    size_ = 0;
    chars_[0] = '\0';
  }
  // size_ decides which member is in use: heap_ when it is kHeap, chars_ otherwise.
  union {
    char chars_[kInline + 1] = {};  // the text and a '\0' after it
    std::string* heap_;
  };
  unsigned char size_ = 0;
};

}  // namespace qlv

template <>
struct std::hash<qlv::Text> {
  // Hashes the characters, not the word, so an owned and a shared text that compare equal hash
  // alike.
  std::size_t operator()(const qlv::Text& t) const noexcept {
    return std::hash<std::string_view>()(t.view());
  }
};

template <>
struct std::hash<qlv::ShortText> {
  // Gives the same hash as a Text or std::string with the same characters.
  std::size_t operator()(const qlv::ShortText& t) const noexcept {
    return std::hash<std::string_view>()(t.view());
  }
};
