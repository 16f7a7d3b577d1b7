#pragma once
// One entry of a table's high-score list in memory: the stored name, score
// text, loop text and total; entries order by their total.

#include <string>

class PlayerScoreCompare {
 public:
  std::string name;
  std::string score;
  std::string _loop;
  int total = 0;

  PlayerScoreCompare(std::string newName, std::string newScore, std::string new_loop, int newtotal)
      : name(std::move(newName)), score(std::move(newScore)), _loop(std::move(new_loop)), total(newtotal) {}

  /// Smaller totals first: negative, 0 or positive; 1 when `other` is absent. Compares, so
  /// totals far apart cannot overflow into the wrong sign.
  int CompareTo(const PlayerScoreCompare* other) const {
    if (!other) return 1;
    return total < other->total ? -1 : (total > other->total ? 1 : 0);
  }
};
