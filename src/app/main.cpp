#include "platform/engine/log.h"

int main() {
  pl::log::info("pinlight: engine not wired yet");
  return 0;
}
