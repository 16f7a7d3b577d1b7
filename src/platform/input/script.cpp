/*
 * Converts between script text and lists of frame-stamped input events, and feeds such a list to
 * an Input. parse cuts the text into lines, reads the frame word itself and hands the rest of the
 * line, as a Words cursor, to parseEvent, which fills one InputEvent; the first fault ends the
 * whole parse. toText writes the same grammar back, so a changed verb or word order has to be
 * changed in both. The frame order that parse enforces is what lets ScriptPlayer::feed walk the
 * list once with a single index.
 */
#include "platform/input/script.h"

#include <charconv>

#include "platform/input/input.h"

namespace pl::input {

namespace {

// Reads whitespace-separated words off one line.
struct Words {
  // The unread tail of the line: a view into the caller's text, which must outlive it.
  std::string_view rest;
  // Consumes and returns the next word, or an empty view at the end of the line, so callers see a
  // missing word as an empty one.
  std::string_view next() {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    std::size_t n = 0;
    while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') ++n;
    std::string_view w = rest.substr(0, n);
    rest.remove_prefix(n);
    return w;
  }
  // Trims the tail at both ends but does not consume it: a second call returns the same text.
  std::string_view remainder() {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
    return rest;
  }
};

template <class T>
bool number(std::string_view w, T& out) {
  // The whole word must be the number: "12x" stops from_chars at the x and fails, as do an empty
  // word and a value out of range for T.
  if (w.empty()) return false;
  const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
  return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool mouseFromName(std::string_view w, MouseButton& out) {
  if (w == "left") out = MouseButton::Left;
  else if (w == "right") out = MouseButton::Right;
  else if (w == "middle") out = MouseButton::Middle;
  else return false;
  return true;
}

std::string_view mouseName(MouseButton b) {
  return b == MouseButton::Left ? "left" : b == MouseButton::Right ? "right" : "middle";
}

template <class T>
void put(std::string& out, T v) {
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back to the same value; 64
  // characters hold any 64-bit integer or shortest double.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Parses the part of a line after the frame number; returns a fault description or "".
std::string parseEvent(Words& w, InputEvent& e) {
  using T = InputEvent::Type;
  const std::string_view verb = w.next();
  if (verb == "key") {
    const std::string_view dir = w.next();
    if (dir != "down" && dir != "up") return "expected 'key down <name>' or 'key up <name>'";
    // Key names may contain spaces ("left shift"), so the name is the whole tail rather than one
    // word.
    const std::string_view name = w.remainder();
    e.key = keyFromName(name);
    if (e.key == Key::None) return "unknown key name '" + std::string(name) + "'";
    e.type = dir == "down" ? T::KeyDown : T::KeyUp;
    return "";
  }
  if (verb == "pad") {
    int slot = 0;
    // Read as an int and checked before the narrowing below; otherwise 256 would wrap to slot 0.
    if (!number(w.next(), slot) || slot < 0 || slot >= kMaxPads) return "expected a controller slot 0-3 after 'pad'";
    e.pad = static_cast<std::uint8_t>(slot);
    const std::string_view what = w.next();
    if (what == "down" || what == "up") {
      // Unlike key names, button and axis names are one word, so the names toText writes for them
      // must not contain spaces.
      const std::string_view name = w.next();
      if (!padButtonFromName(name, e.button)) return "unknown controller button '" + std::string(name) + "'";
      e.type = what == "down" ? T::PadButtonDown : T::PadButtonUp;
      return "";
    }
    if (what == "axis") {
      const std::string_view name = w.next();
      if (!padAxisFromName(name, e.axis)) return "unknown controller axis '" + std::string(name) + "'";
      if (!number(w.next(), e.value)) return "expected an axis value after the axis name";
      e.type = T::PadAxisMove;
      return "";
    }
    if (what == "removed") {
      e.type = T::PadRemoved;
      return "";
    }
    return "expected 'down', 'up', 'axis' or 'removed' after the controller slot";
  }
  if (verb == "touch") {
    const std::string_view what = w.next();
    // The finger id follows the kind in all four touch forms, so it is read before the kind is
    // checked.
    if (!number(w.next(), e.finger)) return "expected a finger id after 'touch " + std::string(what) + "'";
    if (what == "cancel") {
      e.type = T::TouchCancel;
      return "";
    }
    if (what == "down") e.type = T::TouchDown;
    else if (what == "move") e.type = T::TouchMove;
    else if (what == "up") e.type = T::TouchUp;
    else return "expected 'touch down|move|up|cancel'";
    if (!number(w.next(), e.position.x) || !number(w.next(), e.position.y)) return "expected x and y in pixels";
    return "";
  }
  if (verb == "mouse") {
    const std::string_view what = w.next();
    if (what == "move") {
      e.type = T::MouseMove;
    } else if (what == "down" || what == "up") {
      e.type = what == "down" ? T::MouseDown : T::MouseUp;
      if (!mouseFromName(w.next(), e.mouse)) return "expected left, right or middle";
    } else {
      return "expected 'mouse down|up|move'";
    }
    // Shared tail: moves and button events both end in a position.
    if (!number(w.next(), e.position.x) || !number(w.next(), e.position.y)) return "expected x and y in pixels";
    return "";
  }
  if (verb == "screen") {
    // Zero sizes are accepted, negative ones are not.
    if (!number(w.next(), e.width) || !number(w.next(), e.height) || e.width < 0 || e.height < 0)
      return "expected 'screen <width> <height>' in pixels";
    e.type = T::ScreenSize;
    return "";
  }
  if (verb == "focus") {
    if (w.next() != "lost") return "expected 'focus lost'";
    e.type = T::FocusLost;
    return "";
  }
  return "unknown event '" + std::string(verb) + "'; use key, pad, touch, mouse, screen or focus";
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, const std::string& fileName, std::string& error) {
  InputScript script;
  int lineNumber = 0;
  // Starting at 0 suits any first line, because negative frames are refused before the order
  // check.
  std::int64_t lastFrame = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    // Comments are cut before any word is read, so a '#' cannot be part of a name.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    Words w{line};
    const std::string_view first = w.next();
    // next() does not split on a carriage return, so a blank line ending in one yields "\r" as its
    // word.
    if (first.empty() || first == "\r") continue;
    // Writes the message, as in "demo.txt:3: ...", and returns nullopt, so a fault also discards
    // the items read so far.
    auto fault = [&](const std::string& what) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    };
    // Fresh for each line, so fields an event does not set keep their defaults.
    Item item;
    // "<frame>@<seconds>": the event's time in the frame (0 when not given).
    std::string_view frameWord = first, atWord;
    if (const std::size_t split = first.find('@'); split != std::string_view::npos) {
      frameWord = first.substr(0, split);
      atWord = first.substr(split + 1);
    }
    if (!number(frameWord, item.frame) || item.frame < 0) return fault("expected a frame number at the start of the line");
    // The negated comparison also refuses NaN, which from_chars can read and a plain "< 0" test
    // would let through.
    if (!atWord.empty() && (!number(atWord, item.event.at) || !(item.event.at >= 0)))
      return fault("expected the time in the frame after '@', in seconds from 0");
    // Equal frames are fine and keep their line order; a step back would make the player skip the
    // event.
    if (item.frame < lastFrame) return fault("frame " + std::to_string(item.frame) + " comes after frame " +
                                             std::to_string(lastFrame) + "; keep the lines in frame order");
    lastFrame = item.frame;
    const std::string problem = parseEvent(w, item.event);
    if (!problem.empty()) return fault(problem);
    // Key events are exempt because remainder() left their name unconsumed; for the others,
    // leftover text is a fault.
    if (!w.remainder().empty() && item.event.type != InputEvent::Type::KeyDown && item.event.type != InputEvent::Type::KeyUp)
      return fault("unexpected text '" + std::string(w.remainder()) + "' at the end of the line");
    script.items_.push_back(item);
  }
  return script;
}

std::string InputScript::toText() const {
  using T = InputEvent::Type;
  std::string out;
  for (const Item& item : items_) {
    const InputEvent& e = item.event;
    put(out, item.frame);
    // A zero time is left out, since parse gives 0 to a line without '@'.
    if (e.at != 0) {
      out += '@';
      put(out, e.at);
    }
    auto xy = [&out, &e] {
      out += ' ';
      put(out, e.position.x);
      out += ' ';
      put(out, e.position.y);
    };
    auto pad = [&out, &e] {
      out += " pad ";
      put(out, static_cast<int>(e.pad));
    };
    switch (e.type) {
      case T::KeyDown: out.append(" key down ").append(keyName(e.key)); break;
      case T::KeyUp: out.append(" key up ").append(keyName(e.key)); break;
      case T::PadButtonDown: pad(); out.append(" down ").append(padButtonName(e.button)); break;
      case T::PadButtonUp: pad(); out.append(" up ").append(padButtonName(e.button)); break;
      case T::PadAxisMove:
        pad();
        out.append(" axis ").append(padAxisName(e.axis)).append(" ");
        put(out, e.value);
        break;
      case T::PadRemoved: pad(); out.append(" removed"); break;
      case T::TouchDown: out.append(" touch down "); put(out, e.finger); xy(); break;
      case T::TouchMove: out.append(" touch move "); put(out, e.finger); xy(); break;
      case T::TouchUp: out.append(" touch up "); put(out, e.finger); xy(); break;
      case T::TouchCancel: out.append(" touch cancel "); put(out, e.finger); break;
      case T::MouseDown: out.append(" mouse down ").append(mouseName(e.mouse)); xy(); break;
      case T::MouseUp: out.append(" mouse up ").append(mouseName(e.mouse)); xy(); break;
      case T::MouseMove: out.append(" mouse move"); xy(); break;
      case T::ScreenSize:
        out.append(" screen ");
        put(out, e.width);
        out += ' ';
        put(out, e.height);
        break;
      case T::FocusLost: out.append(" focus lost"); break;
    }
    out += '\n';
  }
  return out;
}

// With items at frames 0, 3, 3 and 5 and the input at frame 3, the first loop drops what is left
// of frame 0, the second applies both 3s and stops at 5. A second call in the same frame finds
// nothing new to apply.
void ScriptPlayer::feed(Input& input) {
  const auto& items = script_.items();
  while (next_ < items.size() && items[next_].frame < input.frame()) ++next_;
  while (next_ < items.size() && items[next_].frame == input.frame()) input.apply(items[next_++].event);
}

}  // namespace pl::input
