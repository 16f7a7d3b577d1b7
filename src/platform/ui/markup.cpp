/*
 * Turns label text into runs of one colour and size in a single left-to-right pass. readTag
 * recognises a tag at a '<' without changing any state; parseMarkup applies it to one of two
 * independent stacks, colours or sizes, and starts a new run, while other text is copied byte by
 * byte into the current run. Because the stacks are separate, colour and size tags may close in
 * either order.
 */
#include "platform/ui/markup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace pl::ui {

namespace {

bool parseColor(std::string_view v, Color& out) {
  if (!v.empty() && v[0] == '#') return parseHexColor(v, out);
  struct Named {
    std::string_view name;
    Color color;
  };
  static const Named kNamed[] = {
      {"white", {1, 1, 1, 1}},          {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},     {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},  {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Named& n : kNamed)
    if (n.name == v) {
      out = n.color;
      return true;
    }
  return false;
}

bool parseSize(std::string_view v, float& out) {
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // The whole value must be a number from above 0 up to 1000, so "24px" is refused; on failure
  // `out` is left untouched.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0 || f > 1000) return false;
  out = f;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

struct Tag {
  enum Kind { None, OpenColor, CloseColor, OpenSize, CloseSize } kind = None;
  std::size_t length = 0;  // characters from '<' to '>' inclusive
  Color color;
  float size = 0;
};

// Reads a tag starting at text[at] == '<'; kind None when it is not one.
Tag readTag(std::string_view text, std::size_t at) {
  Tag tag;
  std::size_t close = text.find('>', at + 1);
  if (close == std::string_view::npos) return tag;
  std::string_view body = text.substr(at + 1, close - at - 1);
  // A second '<' before the '>' makes this one plain text: in "a < b <size=30>" the first '<' is
  // kept and the real tag is read when the scan reaches it.
  if (body.find('<') != std::string_view::npos) return tag;
  // Set even if the body turns out not to be a tag, so callers must go by kind, not length.
  tag.length = close - at + 1;
  if (body == "/color") tag.kind = Tag::CloseColor;
  else if (body == "/size") tag.kind = Tag::CloseSize;
  else if (body.starts_with("color=") && parseColor(trim(body.substr(6)), tag.color)) tag.kind = Tag::OpenColor;
  else if (body.starts_with("size=") && parseSize(trim(body.substr(5)), tag.size)) tag.kind = Tag::OpenSize;
  return tag;
}

}  // namespace

// Open tags are kept on small fixed stacks; tags nested deeper than that
// still open and close in pairs but keep the style of the deepest kept one.
template <class T>
struct StyleStack {
  static constexpr int kKept = 16;
  std::array<T, kKept> items{};
  int depth = 0;
  bool empty() const { return depth == 0; }
  void push(T v) {
    if (depth < kKept) items[static_cast<std::size_t>(depth)] = v;
    ++depth;
  }
  void pop() { --depth; }
  // At depth 18 this reads index min(18, 16) - 1 = 15. At depth 0 the index would be negative, so
  // callers check empty() first, as they do before pop().
  T top() const { return items[static_cast<std::size_t>(std::min(depth, kKept) - 1)]; }
};

// `text` must not view a string inside `out`, since those are overwritten while it is read.
void parseMarkup(std::string_view text, Color baseColor, float baseSize, bool rich, std::vector<StyledRun>& out) {
  // Runs are written over the previous contents of `out`, so a label drawn
  // every frame reuses its strings' storage.
  std::size_t used = 0;
  StyleStack<Color> colors;
  StyleStack<float> sizes;
  auto begin = [&] {
    if (used == out.size()) out.emplace_back();
    StyledRun& r = out[used];
    r.text.clear();
    // A markup colour replaces the label's colour; their alphas multiply.
    r.color = baseColor;
    // A label alpha of 0.5 and a tag alpha of 0.5 give 0.25. Nested colour tags don't multiply
    // with each other, as only the top one counts.
    if (!colors.empty()) r.color = Color{colors.top().r, colors.top().g, colors.top().b, baseColor.a * colors.top().a};
    r.size = sizes.empty() ? baseSize : sizes.top();
  };
  auto finish = [&] {
    // An empty run isn't counted, so the next begin() reuses its slot: "<color=red><size=30>x"
    // yields one run, not three.
    if (!out[used].text.empty()) ++used;
  };
  begin();
  for (std::size_t i = 0; i < text.size();) {
    if (rich && text[i] == '<') {
      const Tag tag = readTag(text, i);
      bool applied = true;
      switch (tag.kind) {
        case Tag::OpenColor: colors.push(tag.color); break;
        case Tag::OpenSize: sizes.push(tag.size); break;
        case Tag::CloseColor:
          if (colors.empty()) applied = false;
          else colors.pop();
          break;
        case Tag::CloseSize:
          if (sizes.empty()) applied = false;
          else sizes.pop();
          break;
        case Tag::None: applied = false; break;
      }
      if (applied) {
        finish();
        begin();
        i += tag.length;
        continue;
      }
    }
    out[used].text.push_back(text[i]);
    ++i;
  }
  finish();
  // Drops runs left over from an earlier, longer text and the last slot if it stayed empty; empty
  // text gives no runs.
  out.resize(used);
}

std::vector<StyledRun> parseMarkup(std::string_view text, Color baseColor, float baseSize, bool rich) {
  std::vector<StyledRun> out;
  parseMarkup(text, baseColor, baseSize, rich, out);
  return out;
}

std::string stripMarkup(std::string_view text) {
  std::string s;
  for (const StyledRun& r : parseMarkup(text, Color{1, 1, 1, 1}, 1)) s += r.text;
  return s;
}

}  // namespace pl::ui
