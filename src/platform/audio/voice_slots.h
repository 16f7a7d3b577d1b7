#pragma once
// Internal to the audio backends: a fixed-capacity table of voices addressed
// by ids that carry a generation, so a stale id never reaches a reused slot.

#include <cstdint>
#include <vector>

#include "platform/audio/backend.h"

namespace pl::audio::detail {

template <class V>
class VoiceSlots {
 public:
  explicit VoiceSlots(std::uint32_t capacity) : slots_(capacity), generation_(capacity, 1), used_(capacity, 0) {
    free_.reserve(capacity);
    for (std::uint32_t i = capacity; i > 0; --i) free_.push_back(i - 1);
  }
  /// Takes a free slot; kNoVoice when all are in use. `out` points at the slot.
  VoiceId add(V*& out) {
    if (free_.empty()) return kNoVoice;
    const std::uint32_t i = free_.back();
    free_.pop_back();
    used_[i] = 1;
    out = &slots_[i];
    return (static_cast<VoiceId>(generation_[i]) << 16) | (i + 1);
  }
  V* find(VoiceId id) {
    const std::uint32_t i = (id & 0xFFFFu);
    if (i == 0 || i > slots_.size() || !used_[i - 1] || generation_[i - 1] != (id >> 16)) return nullptr;
    return &slots_[i - 1];
  }
  const V* find(VoiceId id) const { return const_cast<VoiceSlots*>(this)->find(id); }
  void remove(VoiceId id) {
    if (!find(id)) return;
    const std::uint32_t i = (id & 0xFFFFu) - 1;
    used_[i] = 0;
    generation_[i] = static_cast<std::uint16_t>(generation_[i] + 1 == 0 ? 1 : generation_[i] + 1);
    free_.push_back(i);
  }
  template <class F>
  void forEach(F&& f) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (used_[i]) f(slots_[i]);
  }
  std::uint32_t inUse() const { return static_cast<std::uint32_t>(slots_.size() - free_.size()); }
  std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }

 private:
  std::vector<V> slots_;
  std::vector<std::uint16_t> generation_;
  std::vector<std::uint8_t> used_;
  std::vector<std::uint32_t> free_;
};

}  // namespace pl::audio::detail
